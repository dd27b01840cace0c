#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/OnlineServicesFixture.h"
#include "support/FormText.h"

namespace gromble::test {
namespace {

using Code = SkerraWrapper::LBResultCode;
using LBType = SkerraWrapper::LBType;
using Fields = std::vector<std::pair<std::string, std::string>>;

// One call of the leaderboard handler. The board is copied, so a test can look at it after the
// handler has returned, and it is empty when the handler was given a null pointer.
struct Answer {
    Code code;
    std::optional<SkerraWrapper::Leaderboard> board;
};

// A leaderboard whose own entry has this score.
nlohmann::json Board(const nlohmann::json& type, const nlohmann::json& myScore) {
    // The type and score are taken as JSON so that a case can pass what a typed value could not,
    // such as the text "FRIENDS" or 1e39.
    return {{"id", "high_score"},
            {"type", type},
            {"total_entries", 1},
            {"my_entry", {{"rank", 1}, {"display_name", "Me"}, {"score", myScore}}},
            {"data", nlohmann::json::array()}};
}

// The library answers with an array of boards even when there is one, so the single board is
// wrapped before it is turned into text.
std::string OneBoard(const nlohmann::json& type, const nlohmann::json& myScore) {
    return nlohmann::json::array({Board(type, myScore)}).dump();
}

class LeaderboardTest : public OnlineServicesTest {
protected:
    // The fixture's address serves as the owner of the handler. Unregistering later passes the
    // same address with an empty function.
    void Listen() {
        Facade().RegisterGetLeaderboardCallback(
            SkerraWrapper::GetLeaderboardCallback(this, [this](Code code, const SkerraWrapper::Leaderboard* board) {
                answers.push_back({code, board ? std::optional(*board) : std::nullopt});
            }));
    }

    // Starts from the base script each time, so nothing of an earlier reply is left over. The
    // script can be replaced while the library runs and applies to the queries that follow.
    void Reply(int code, const std::string& text) {
        nlohmann::json script = BaseScript();
        script["leaderboard"]["reply"] = {{"code", code}, {"text", text}};
        ASSERT_TRUE(StandInControl::LoadScript(script));
    }

    // Writing the preference alone would leave the facade with its old value in memory. ReadFile
    // makes it take over the stored profile, so the stored and the held best start equal.
    void StoreBest(float best) {
        engine::Prefs::SetString(PROFILE_KEY, nlohmann::json{{"bestScore", best}, {"username", "Sam"}}.dump());
        Facade().ReadFile();
    }

    static float StoredBest() { return StoredProfileJson()["bestScore"].get<float>(); }

    // A script for posts: Facebook logged in and the account service's start notice, which fetches the
    // credential and the token.
    nlohmann::json PostScript() const {
        nlohmann::json script = BaseScript();
        script["loggedIn1"] = 1;
        script["orrinInitOpCode"] = 501;
        return script;
    }

    // The best is set to zero last, so any positive score posted afterwards counts as a new best.
    void StartForPosts(const nlohmann::json& script) {
        StartLibrary(script);
        TickSettled(2);  // the account notice, then the token's answer
        StoreBest(0.0f);
    }

    // The loopback server also receives requests that are not score posts, so these are picked out
    // by method. The order of arrival is kept, which lets tests index the result.
    std::vector<LoopbackServer::Received> Posts() const {
        std::vector<LoopbackServer::Received> posts;
        for (const LoopbackServer::Received& r : server.ReceivedRequests())
            if (r.method == "POST") posts.push_back(r);
        return posts;
    }

    std::vector<Answer> answers;
};

// Every case starts with a stored best of 1000 and ends by comparing both the stored value and the
// one the facade holds, so the two cannot drift apart unnoticed.
TEST_F(LeaderboardTest, AnswersReachTheHandlersAndOnlyAFiniteHigherScoreRaisesTheBest) {
    struct Case {
        const char* name;
        int code;
        std::string text;
        Code result;
        float best;  // the stored best afterwards; it was 1000
        double myScore = 0.0;
    };
    // Some values need a second look. With two boards only the first counts: its 900 is below
    // 1000, and the 99999 behind it is ignored. The 1e39 is above the largest float, about 3.4e38,
    // so it reaches the handler as a double but must not become the stored best.
    const std::vector<Case> cases{
        {"failure code", 500, OneBoard(0, 4000), Code::FAIL_INTERNAL_ERROR, 1000.0f},
        {"empty text", 0, "", Code::FAIL_EMPTY_RESULT, 1000.0f},
        {"empty array", 0, "[]", Code::FAIL_NO_LEADERBOARD, 1000.0f},
        {"no own entry", 0, R"([{"id":"high_score","data":[]}])", Code::FAIL_PARSE_RESPONSE_ERROR, 1000.0f},
        {"not JSON", 0, "<html>busy</html>", Code::FAIL_PARSE_RESPONSE_ERROR, 1000.0f},
        {"two boards of another type", 0, nlohmann::json::array({Board(2, 900), Board(2, 99999)}).dump(),
         Code::SUCCESS, 1000.0f, 900.0},
        {"type as text", 0, OneBoard("FRIENDS", 1200), Code::SUCCESS, 1200.0f, 1200.0},
        {"score beyond float range", 0, OneBoard(0, 1e39), Code::SUCCESS, 1000.0f, 1e39},
        {"negative score", 0, OneBoard(0, -5), Code::SUCCESS, 1000.0f, -5.0},
        {"higher score", 0, OneBoard(0, 4200), Code::SUCCESS, 4200.0f, 4200.0},
    };
    StartLibrary();
    Listen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for each case, because a successful one may have raised the best.
        StoreBest(1000.0f);
        Reply(c.code, c.text);
        answers.clear();
        Facade().GetTopLeaderboard(10);
        Tick();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, c.result);
        // The handler gets a board exactly when the code is SUCCESS. Every failure comes with a
        // null pointer.
        EXPECT_EQ(answers[0].board.has_value(), c.result == Code::SUCCESS);
        if (answers[0].board) {
            EXPECT_EQ(answers[0].board->type, LBType::TOP) << "the query's kind, whatever the answer said";
            EXPECT_EQ(answers[0].board->my_entry.score, c.myScore) << "the first board";
        }
        EXPECT_EQ(StoredBest(), c.best);
        EXPECT_EQ(Facade().BestScore(), c.best);
    }

    // No handler: the best is still raised.
    Facade().UnRegisterGetLeaderboardCallback(SkerraWrapper::GetLeaderboardCallback(this, {}));
    StoreBest(1000.0f);
    Reply(0, OneBoard(0, 7000));
    // A different kind of query from the loop's, so the raise is seen to be independent of the
    // kind as well as of the handler.
    Facade().GetAroundMeLeaderboard(5);
    Tick();
    EXPECT_EQ(StoredBest(), 7000.0f);
}

// The four queries differ in two places of the library call besides the kind: the fifth argument
// is the number of entries, and the seventh is 250 for the location query and 0 for the others.
TEST_F(LeaderboardTest, QueriesAskTheLibraryByKindAndItsBoardAnswersEach) {
    StartLibrary();
    Listen();
    StoreBest(0.0f);
    Facade().GetTopLeaderboard(10);
    Facade().GetAroundMeLeaderboard(2);
    Facade().GetFriendLeaderboard(10);
    Facade().GetLocationLeaderboard(250, 3);
    const std::vector<nlohmann::json> calls = StandInControl::Calls("OLCB_GetLeaderboard");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0]["args"], (nlohmann::json{1, "high_score", 0, 0, 10, 1, 0, 1, "<callback>"}));
    EXPECT_EQ(calls[1]["args"], (nlohmann::json{2, "high_score", 0, 0, 2, 1, 0, 1, "<callback>"}));
    EXPECT_EQ(calls[2]["args"], (nlohmann::json{3, "high_score", 0, 0, 10, 1, 0, 1, "<callback>"}));
    EXPECT_EQ(calls[3]["args"], (nlohmann::json{4, "high_score", 0, 0, 3, 1, 250, 1, "<callback>"}));

    // All four answers arrive together and reach the handlers one a tick, in order.
    std::vector<LBType> kinds;
    // The count must grow by exactly one on each pass: two answers handed out in one tick, or
    // none, would stop the test here before back() is used.
    for (int tick = 0; tick < 4; ++tick) {
        Tick();
        ASSERT_EQ(answers.size(), static_cast<size_t>(tick + 1));
        ASSERT_EQ(answers.back().code, Code::SUCCESS);
        kinds.push_back(answers.back().board->type);
    }
    EXPECT_EQ(kinds, (std::vector<LBType>{LBType::TOP, LBType::AROUND_ME, LBType::FRIENDS, LBType::LOCATION}));

    auto names = [](const SkerraWrapper::Leaderboard& board) {
        std::vector<std::string> list;
        for (const SkerraWrapper::LeaderboardEntry& e : board.data)
            list.push_back(std::to_string(e.rank) + " " + e.display_name);
        return list;
    };
    const SkerraWrapper::Leaderboard& top = *answers[0].board;
    EXPECT_EQ(names(top), (std::vector<std::string>{"1 Juno", "2 Rolo", "3 Me", "4 Mika"}));
    EXPECT_EQ(top.my_entry.rank, 3);
    EXPECT_EQ(top.my_entry.credential, "standin:player");
    // Two entries were asked for, and the player's rank 3 is among them, together with the rank
    // just above.
    EXPECT_EQ(names(*answers[1].board), (std::vector<std::string>{"2 Rolo", "3 Me"}));
    EXPECT_EQ(names(*answers[2].board), std::vector<std::string>{"1 Me"}) << "no friends before a log-in";
    EXPECT_EQ(StoredBest(), 1500.0f) << "the player's own score on the board raised the best";

    // Logged in to Facebook: the user's friends on the board, and the player by the Facebook name.
    Facade().ConnectFacebook(true);
    // The log-in takes several rounds of request and answer, so it gets several ticks before the
    // friends are queried.
    Tick(6);
    answers.clear();
    Facade().GetFriendLeaderboard(10);
    Tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(names(*answers[0].board), (std::vector<std::string>{"1 Juno", "2 Sam Quickstep", "3 Mika"}));
    EXPECT_EQ(answers[0].board->data[0].credential, "facebook:100002");
    EXPECT_EQ(answers[0].board->my_entry.credential, "facebook:100001");

    // Offline the library times out.
    StandInControl::SetNetwork(false);
    answers.clear();
    Facade().GetTopLeaderboard(10);
    Tick();
    ASSERT_EQ(answers.size(), 1u);
    // A timeout gives the same code as a failure reported by the library, so a handler cannot tell
    // the two apart.
    EXPECT_EQ(answers[0].code, Code::FAIL_INTERNAL_ERROR);
}

TEST_F(LeaderboardTest, ThePostSendsTenFieldsInOrderToThePortal) {
    StartForPosts(PostScript());
    // The new score is above the stored zero, so it is both stored and posted.
    Facade().PostScoreToLeaderboard(1234.0f);
    Settle();
    const std::vector<LoopbackServer::Received> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    const GameConfig& config = Facade().GetSkerraConfig();
    EXPECT_EQ(posts[0].target, "/portal/" + config.pid + "/Scripts/EntryPoint_portal.wsgi");
    const Fields expected{
        {"op_code", "post_leaderboad_entry"},
        {"lumisk", "https://accounts.example.invalid/lumisk"},
        {"client_id", config.client_id},
        {"credential", "facebook:100001"},
        {"name", "high_score"},
        {"sort", "desc"},
        {"display_name", "Sam"},
        {"score", "1234"},
        {"replace_score_if", "higher"},
        {"access_token", "account-token"},
    };
    // Fields are compared as an ordered list of pairs, so a changed order fails just as a changed
    // value does. The score has no decimal point although it starts as a float.
    EXPECT_EQ(DecodeForm(posts[0].body), expected);
    EXPECT_EQ(StoredBest(), 1234.0f);

    // A lower score posts the stored best; a large one is plain digits.
    Facade().PostScoreToLeaderboard(1200.0f);
    Facade().SetIsAscendent(true);
    Facade().SetReplaceScoreIf(SkerraWrapper::LBREPLACE_SCORE_IF::NONE);
    Facade().PostScoreToLeaderboard(12345678.0f);
    Settle();
    ASSERT_EQ(Posts().size(), 3u);
    // The fields are read by position in the list above: 5 is the sort order, 7 the score and 8
    // the replace rule.
    const Fields lower = DecodeForm(Posts()[1].body);
    const Fields large = DecodeForm(Posts()[2].body);
    EXPECT_EQ(lower[7].second, "1234");
    EXPECT_EQ(large[7].second, "12345678");
    EXPECT_EQ(large[5].second, "asc");
    EXPECT_EQ(large[8].second, "") << "no replace rule";
}

// Each case changes one thing in a setup that would otherwise post. An anonymous credential stops
// the post, whereas an empty one or one from another network still goes out as it is. The address
// must use the local machine's host when it is plain http, and the host is what follows a user
// name, not what the address begins with.
TEST_F(LeaderboardTest, ThePostGoesOnlyOnlineForAFacebookPlayerToAPortalAddressThatMayCarryTheCredential) {
    struct Case {
        const char* name;
        nlohmann::json texts;  // changes to the script's texts
        int loggedIn;
        bool goOffline;
        bool posts;
        bool refused = false;  // dropped for its address, with a warning
        const char* credential = "facebook:100001";
    };
    const std::string refusedHost = "http://portal.example.invalid";
    // A null among the texts means the entry is removed from the script, which differs from an
    // entry set to an empty string.
    const std::vector<Case> cases{
        {"everything in place", {}, 1, false, true},
        {"offline", {}, 1, true, false},
        {"anonymous", {{"Credential", "anonymous:42"}}, 1, false, false},
        {"logged out", {}, 0, false, false},
        {"no portal address", {{"ServiceURL:game_portal", nullptr}}, 1, false, false},
        {"no account address", {{"ServiceURL:lumisk", nullptr}}, 1, false, false},
        {"empty credential", {{"Credential", ""}}, 1, false, true, false, ""},
        {"another network's credential", {{"Credential", "gameapi:7"}}, 1, false, true, false, "gameapi:7"},
        {"plain http elsewhere", {{"ServiceURL:game_portal", refusedHost}}, 1, false, false, true},
        {"loopback by name", {{"ServiceURL:game_portal", "http://localhost:" + std::to_string(server.Port())}}, 1,
         false, true},
        {"a user name before a foreign host", {{"ServiceURL:game_portal", "http://127.0.0.1@portal.example.invalid"}},
         1, false, false, true},
        {"a foreign host that begins like this machine",
         {{"ServiceURL:game_portal", "http://127.0.0.1.example.invalid"}}, 1, false, false, true},
        {"another scheme", {{"ServiceURL:game_portal", "ftp://127.0.0.1"}}, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json script = PostScript();
        script["loggedIn1"] = c.loggedIn;
        // A scripted credential other than the Facebook one: the account service has not linked the identity.
        if (c.texts.contains("Credential")) script["social"]["1"]["userId"] = "";
        for (const auto& [key, value] : c.texts.items()) {
            if (value.is_null())
                script["texts"].erase(key);
            else
                script["texts"][key] = value;
        }
        Restart(script);
        TickSettled(2);
        // The server keeps its record over all cases, so only the growth from here on belongs to
        // this one.
        const size_t before = Posts().size();
        std::vector<std::string> warnings;
        // The sink writes into a vector local to this pass, so the previous sink has to be back in
        // place before the pass ends. Capture covers only the pause and the post, which leaves out
        // warnings from the start-up.
        const engine::Log::Sink previous = engine::Log::SetCaptureSink(
            [&](engine::Log::Level level, std::string_view line) {
                if (level == engine::Log::Level::WARNING) warnings.emplace_back(line);
            });
        if (c.goOffline) {
            // Back from the background: offline until a fresh request says otherwise.
            Facade().OnApplicationPause(true);
            Facade().OnApplicationPause(false);
        }
        Facade().PostScoreToLeaderboard(500.0f);
        // Read before Settle, which lets the requests finish. A count above zero here shows that
        // the post had been started by the call itself.
        const int pending = HTTPUtils::PendingCount();
        engine::Log::SetCaptureSink(previous);
        EXPECT_EQ(pending > 0, c.posts) << "a request on its way";
        Settle();
        EXPECT_EQ(Posts().size() - before, c.posts ? 1u : 0u);
        if (c.posts) {
            // Position 3 in the form is the credential.
            EXPECT_EQ(DecodeForm(Posts().back().body)[3].second, c.credential);
        }
        EXPECT_EQ(warnings.size(), c.refused ? 1u : 0u) << "a post dropped for its address says why";
        EXPECT_EQ(StoredBest(), 500.0f) << "the best is raised whatever happens to the post";
    }
}

// The marker is looked for as text in the body, not as a parsed value: the same JSON without the
// blank after the colon does not match. The HTTP status does not matter either, as the case with a
// 500 shows.
TEST_F(LeaderboardTest, ThePortalsConflictMarkerStartsATopQueryOfAHundred) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        bool query;
    };
    auto answer = [](int status, const char* body) {
        LoopbackServer::Reply reply = LoopbackServer::Reply::Answer(status, std::nullopt);
        reply.body = body;
        return reply;
    };
    const std::vector<Case> cases{
        {"marker", answer(200, R"({"result": "exists", "status": 409})"), true},
        {"marker with an error status", answer(500, R"({"status": 409})"), true},
        {"marker without the blank", answer(200, R"({"status":409})"), false},
        {"another status", answer(200, R"({"status": 200})"), false},
        {"no answer", LoopbackServer::Reply::Dropped(), false},
    };
    StartForPosts(PostScript());
    Listen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply(c.reply);
        // The journal and the answers are emptied for each case, so the counts below belong to one
        // post.
        StandInControl::ClearJournal();
        answers.clear();
        // The same score is posted each time. From the second case on it only equals the stored
        // best, and it is still sent.
        Facade().PostScoreToLeaderboard(800.0f);
        Settle();
        const std::vector<nlohmann::json> queries = StandInControl::Calls("OLCB_GetLeaderboard");
        ASSERT_EQ(queries.size(), c.query ? 1u : 0u);
        if (c.query) {
            EXPECT_EQ(queries[0]["args"][0], 1);
            // The first argument is the kind, 1 for a top query, and the fifth is the number of
            // entries.
            EXPECT_EQ(queries[0]["args"][4], 100);
            // Settle only got as far as starting the query. Its answer needs a tick to reach the
            // handler.
            Tick();
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].board->type, LBType::TOP);
        }
    }
}

TEST_F(LeaderboardTest, SettingsKeepTheirRules) {
    StartLibrary();
    EXPECT_EQ(Facade().LeaderboardName(), "high_score");
    EXPECT_FALSE(Facade().IsAscendent());
    EXPECT_EQ(Facade().ReplaceScoreIf(), "higher");
    // Names are cut to 63 characters: 70 go in and 63 come out, while exactly 63 pass unchanged.
    // An empty name is replaced by a default instead of being kept.
    Facade().SetLeaderboardName(std::string(70, 'x'));
    EXPECT_EQ(Facade().LeaderboardName(), std::string(63, 'x'));
    Facade().SetLeaderboardName(std::string(63, 'y'));
    EXPECT_EQ(Facade().LeaderboardName(), std::string(63, 'y'));
    Facade().SetLeaderboardName("");
    EXPECT_EQ(Facade().LeaderboardName(), "DefaultLeaderboard");
    Facade().SetReplaceScoreIf(SkerraWrapper::LBREPLACE_SCORE_IF::LOWER);
    EXPECT_EQ(Facade().ReplaceScoreIf(), "lower");
}

}  // namespace
}  // namespace gromble::test
