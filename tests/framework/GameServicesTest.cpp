#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/OnlineServicesFixture.h"

namespace gromble::test {
namespace {

using Code = SkerraWrapper::SocialResultCode;
using LogIn = std::tuple<Code, bool, std::string>;

// The network number the library expects as first argument of its social calls. The script keys
// "loggedIn3" and social "3" below carry the same digit as text, so all three have to change
// together.
constexpr int GAME_API = 3;

class GameServicesTest : public OnlineServicesTest {
protected:
    // Builds on the base script. The update merges key by key, so entries in network replace those
    // of the same name under social "3" and the rest of that network's script stays.
    nlohmann::json Script(int loggedIn, const nlohmann::json& network = nlohmann::json::object()) const {
        nlohmann::json script = BaseScript();
        script["loggedIn3"] = loggedIn;
        script["social"]["3"].update(network);
        return script;
    }

    SkerraWrapper::GameServiceLogInCallback LogInRecorder() {
        return [this](Code code, bool loggedIn, const std::string& error) { logIns.emplace_back(code, loggedIn, error); };
    }
    // The handler holds a reference to the caller's vector, so the vector must still exist
    // whenever an answer can arrive. Handlers made for the same vector append to it in order of
    // arrival.
    SkerraWrapper::GameServiceResultCallback Recorder(std::vector<Code>& into) {
        return [&into](Code code) { into.push_back(code); };
    }

    std::vector<LogIn> logIns;
};

TEST_F(GameServicesTest, AShowWhileSignedOutSignsInAndThenShowsWhatWasAsked) {
    StartLibrary(Script(0));
    Facade().RegisterGameServiceLogInCallback(LogInRecorder());
    std::vector<Code> shown;
    Facade().GameServiceShowLeaderboard("lb-best", Recorder(shown));
    EXPECT_EQ(FirstArgs("OLCB_VXSocialLogin"), std::vector<nlohmann::json>{GAME_API});
    // Before the tick only the sign-in has gone out. The show is held back, and its handler has
    // not been told anything yet.
    EXPECT_EQ(CountCalls("OLCB_VXSocialShowLeaderboardById"), 0);
    EXPECT_TRUE(shown.empty());
    Tick();  // signed in: the request goes again
    EXPECT_EQ(logIns, std::vector<LogIn>{LogIn(Code::SUCCESSFUL, true, "")});
    const std::vector<nlohmann::json> showCalls = StandInControl::Calls("OLCB_VXSocialShowLeaderboardById");
    ASSERT_EQ(showCalls.size(), 1u);
    EXPECT_EQ(showCalls[0]["args"], (nlohmann::json{GAME_API, "lb-best"}));
    // The show was sent during the previous tick, so its own result needs one more.
    Tick();
    EXPECT_EQ(shown, std::vector<Code>{Code::SUCCESSFUL});

    // Signed in now: the show goes at once.
    Facade().GameServiceShowAllAchievements(Recorder(shown));
    EXPECT_EQ(CountCalls("OLCB_VXSocialGetAllAchievements"), 1);
    // Still 1, counting from the start of the test: a signed-in player's show does not ask for
    // another sign-in.
    EXPECT_EQ(CountCalls("OLCB_VXSocialLogin"), 1);
}

// The facade keeps one deferred show. A second one replaces the first, and a failed sign-in clears
// it, so that an old request cannot pop up after some later sign-in.
TEST_F(GameServicesTest, OfTwoDeferredShowsOnlyTheSecondIsReplayedAndAFailedSignInDropsIt) {
    StartLibrary(Script(0));
    std::vector<Code> shown;
    Facade().GameServiceShowAllLeaderboards(Recorder(shown));
    Facade().GameServiceShowLeaderboard("lb-second", Recorder(shown));
    // Each deferred show asks for a sign-in of its own, even though only the last request is kept.
    EXPECT_EQ(CountCalls("OLCB_VXSocialLogin"), 2);
    Tick(3);
    EXPECT_EQ(CountCalls("OLCB_VXSocialGetLeaderboards"), 0);
    EXPECT_EQ(FirstArgs("OLCB_VXSocialShowLeaderboardById").size(), 1u);
    EXPECT_EQ(StandInControl::Calls("OLCB_VXSocialShowLeaderboardById")[0]["args"][1], "lb-second");

    // A sign-in that fails: nothing is shown, and a later sign-in replays nothing.
    Restart(Script(0, {{"login", "error"}, {"loginError", "Sign-in failed"}}));
    Facade().RegisterGameServiceLogInCallback(LogInRecorder());
    Facade().GameServiceShowAllAchievements(Recorder(shown));
    Tick(2);
    // A failed sign-in still carries the code SUCCESSFUL. The failure is in the false flag and the
    // error text, so a handler that looks at the code alone would take it for a sign-in.
    EXPECT_EQ(logIns, std::vector<LogIn>{LogIn(Code::SUCCESSFUL, false, "Sign-in failed")});
    // The script is swapped without a restart, so the facade keeps whatever it held from the
    // failed attempt. That is what makes the zero count at the end meaningful.
    ASSERT_TRUE(StandInControl::LoadScript(Script(0)));
    Facade().GameServiceLogIn(LogInRecorder());
    Tick(2);
    ASSERT_EQ(logIns.size(), 2u);
    EXPECT_EQ(logIns[1], LogIn(Code::SUCCESSFUL, true, ""));
    EXPECT_EQ(CountCalls("OLCB_VXSocialGetAllAchievements"), 0);
}

// There is no tick in this test, so a report can only be there if the handler ran inside the call.
// The numbers are the enum's integer values, which pins them as well as the order of the calls.
TEST_F(GameServicesTest, SignedOutOperationsReportNotLoggedInAtOnceAndAskNothing) {
    StartLibrary(Script(0));
    std::vector<std::string> reports;
    // The inner lambda outlives the call to record, so it copies the pointer in what. The argument
    // is a string literal, which stays valid for the whole run.
    auto record = [&](const char* what) {
        return [&reports, what](Code code) { reports.push_back(std::string(what) + " " + std::to_string(static_cast<int>(code))); };
    };
    Facade().GameServiceGetUserID([&](Code code, const std::string& id, const std::string& error) {
        reports.push_back("id " + std::to_string(static_cast<int>(code)) + " [" + id + "] " + error);
    });
    // This callback has no error parameter: when the call is refused, the explanation arrives in
    // place of the token. Callers must check the code before using the text.
    Facade().GameServiceGetAccessToken([&](Code code, const std::string& token) {
        reports.push_back("token " + std::to_string(static_cast<int>(code)) + " " + token);
    });
    Facade().GameServicePostLeaderboardScore("lb", 10, record("post score"));
    Facade().GameServicePostAchievement("ach", record("post achievement"));
    Facade().GameServiceChangeAchievement("ach", 3, record("change achievement"));
    Facade().GameServiceResetAchievements(record("reset"));
    EXPECT_EQ(reports, (std::vector<std::string>{"id 2 [] Not logged in!", "token 2 Not logged in!", "post score 2",
                                                 "post achievement 2", "change achievement 2", "reset 1"}));
    // The log-in call is in the list too: unlike the shows above, these operations do not start a
    // sign-in on the player's behalf.
    for (const char* call : {"OLCB_VXSocialUserId", "OLCB_VXSocialAccessToken", "OLCB_VXSocialPostLeaderboardScore",
                             "OLCB_VXSocialPostAchievement", "OLCB_VXSocialChangeAchievement",
                             "OLCB_VXSocialResetAchievements", "OLCB_VXSocialLogin"})
        EXPECT_EQ(CountCalls(call), 0) << call;

    // Reset fails on this system signed in too.
    Restart(Script(1));
    reports.clear();
    Facade().GameServiceResetAchievements(record("reset"));
    EXPECT_EQ(reports, std::vector<std::string>{"reset 1"});
    EXPECT_EQ(CountCalls("OLCB_VXSocialResetAchievements"), 0);
}

// Results are delivered to whichever handler the slot holds at that moment, not to the one passed
// with the request. Both posts go out before the first tick, so the second handler gets both
// answers and the first gets none.
TEST_F(GameServicesTest, SignedInResultsGoToTheHandlerTheSlotHoldsWhenTheyArrive) {
    // Only ChangeAchievement is scripted to fail, which shows that a false result becomes FAILED
    // without touching the post results.
    StartLibrary(Script(1, {{"results", {{"ChangeAchievement", false}}}}));
    std::vector<Code> first, second, changed;
    Facade().GameServicePostAchievement("a1", Recorder(first));
    Facade().GameServicePostAchievement("a2", Recorder(second));
    Facade().GameServiceChangeAchievement("a3", 5, Recorder(changed));
    Tick(3);
    EXPECT_TRUE(first.empty()) << "the slot was taken over";
    EXPECT_EQ(second, (std::vector<Code>{Code::SUCCESSFUL, Code::SUCCESSFUL}));
    EXPECT_EQ(changed, std::vector<Code>{Code::FAILED});
    EXPECT_EQ(StandInControl::Calls("OLCB_VXSocialChangeAchievement")[0]["args"], (nlohmann::json{GAME_API, "a3", 5}));

    // The user id: its answer's success decides the code.
    std::vector<std::string> ids;
    // The handler stays in its slot after the first answer, so the answer scheduled below reaches
    // the same lambda without a second request.
    Facade().GameServiceGetUserID([&](Code code, const std::string& id, const std::string& error) {
        ids.push_back(std::to_string(static_cast<int>(code)) + " " + id + " " + error);
    });
    Tick();
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "Social"},
                                                  {"slot", "GameAPI.UserIdResult"},
                                                  {"success", false},
                                                  {"text", ""},
                                                  {"error", "Service busy"}}));
    Tick(2);
    // The blanks come from the joining above. "0 g-5001 " ends in one because the error is empty,
    // and "1  Service busy" has two because the id is empty.
    EXPECT_EQ(ids, (std::vector<std::string>{"0 g-5001 ", "1  Service busy"}));

    // The iOS service's answers reach the same slots.
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "Social"}, {"slot", "GC.PostAchievement"}}));
    Tick(2);
    // Two results from the posts above plus this one make three.
    EXPECT_EQ(second.size(), 3u);

    // Access token and score post.
    std::vector<std::string> tokens;
    Facade().GameServiceGetAccessToken([&](Code code, const std::string& token) {
        tokens.push_back(std::to_string(static_cast<int>(code)) + " " + token);
    });
    std::vector<Code> posted;
    Facade().GameServicePostLeaderboardScore("lb", 77, Recorder(posted));
    // The token and the score post are both outstanding here, and each has its own slot, so
    // neither disturbs the other.
    Tick(3);
    EXPECT_EQ(tokens, std::vector<std::string>{"0 game-service-token"});
    EXPECT_EQ(posted, std::vector<Code>{Code::SUCCESSFUL});
    EXPECT_EQ(StandInControl::Calls("OLCB_VXSocialPostLeaderboardScore")[0]["args"], (nlohmann::json{GAME_API, "lb", 77}));
}

TEST_F(GameServicesTest, StartRegistersEachCallbackOnceInItsOrder) {
    StartLibrary();
    std::vector<std::string> registrations;
    // The filter keeps the journal's order and any repeats, so comparing whole vectors catches a
    // missing, doubled or swapped registration alike.
    for (const std::string& name : StandInControl::JournalNames())
        if (name.starts_with("OLCB_RegisterFb") || name.starts_with("OLCB_RegisterGameAPI") ||
            name.starts_with("OLCB_RegisterGC") || name == "OLCB_RegisterBaltusImportFriendsResultCallback")
            registrations.push_back(name);
    // A callback added to or moved within the start sequence has to be entered here at the same
    // position.
    const std::vector<std::string> expected{
        "OLCB_RegisterFbLoginChangedCallback",
        "OLCB_RegisterFbLoginOrrinResultCallback",
        "OLCB_RegisterFbPostResultCallback",
        "OLCB_RegisterFbAccessTokenResultCallback",
        "OLCB_RegisterFbUserAvatarResultCallback",
        "OLCB_RegisterFbUserIdResultCallback",
        "OLCB_RegisterFbUserNameResultCallback",
        "OLCB_RegisterBaltusImportFriendsResultCallback",
        "OLCB_RegisterGameAPILoginChangedCallback",
        "OLCB_RegisterGameAPIUserIdResultCallback",
        "OLCB_RegisterGameAPIAccessTokenResultCallback",
        "OLCB_RegisterGameAPIPostAchievementCallback",
        "OLCB_RegisterGameAPIChangeAchievementCallback",
        "OLCB_RegisterGameAPIResetAchievementsCallback",
        "OLCB_RegisterGameAPIGetAllAchievementsCallback",
        "OLCB_RegisterGameAPIShowLeaderboardByIdCallback",
        "OLCB_RegisterGameAPIPostLeaderboardScoreCallback",
        "OLCB_RegisterGCLoginChangedCallback",
        "OLCB_RegisterGCUserIdResultCallback",
        "OLCB_RegisterGCAccessTokenResultCallback",
        "OLCB_RegisterGCShowLeaderboardByIdCallback",
        "OLCB_RegisterGCPostLeaderboardScoreCallback",
        "OLCB_RegisterGCChangeAchievementCallback",
        "OLCB_RegisterGCGetAllAchievementsCallback",
        "OLCB_RegisterGCPostAchievementCallback",
        "OLCB_RegisterGCResetAchievementsCallback",
    };
    EXPECT_EQ(registrations, expected);
}

}  // namespace
}  // namespace gromble::test
