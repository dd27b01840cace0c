// Friends as targets in a run: the friends leaderboard read into the nearest friends above the player, their
// pictures loaded one a frame with a day's cache, and the friend the hero is about to overtake.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/platform/DiskFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/render/Texture.h"
#include "framework/FrameworkFixture.h"
#include "progression/FacebookFriendTargetReceiver.h"
#include "support/LoopbackServer.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Board = SkerraWrapper::Leaderboard;
using Entry = SkerraWrapper::LeaderboardEntry;
using Code = SkerraWrapper::LBResultCode;

// Entry i has rank i + 1, score 1000 - 10 * i and id 200 + i, so entry 3 is rank 4 with 970 points
// and id "203". An id therefore tells its index and score. The player goes into my_entry alone,
// not among the entries.
Board FriendsBoard(int entries, int myIndex, int myRank) {
    Board board;
    board.type = SkerraWrapper::LBType::FRIENDS;
    for (int i = 0; i < entries; ++i) {
        board.data.push_back({i, i + 1, "friend " + std::to_string(i), 1000.0 - i * 10, "facebook:" + std::to_string(200 + i)});
    }
    board.my_entry = {myIndex, myRank, "me", 0.0, "facebook:1"};
    return board;
}

std::vector<std::string> Ids(const FacebookFriendTargetReceiver& receiver) {
    std::vector<std::string> ids;
    for (const FacebookFriendTargetInfo& info : receiver.Friends()) ids.push_back(info.facebookId);
    return ids;
}

TEST(FriendTargetListTest, TheNearestFriendsAboveThePlayerComeFirstAndAtMostTen) {
    struct Case {
        const char* what;
        int entries, myIndex, myRank;
        std::vector<std::string> ids;
    };
    // Expected ids run from the entry just above the player up to the best. With the player at
    // index 12, indexes 11 down to 2 fill the ten places, and the two best, 201 and 200, drop out.
    // An index of 7 in a reply of two starts from the last entry there is. Index 0 with rank 0
    // takes the whole board, but with rank 1 nobody.
    const Case cases[] = {
        {"own rank 0: every entry", 4, 0, 0, {"203", "202", "201", "200"}},
        {"the player twelfth of fifteen", 15, 12, 13, {"211", "210", "209", "208", "207", "206", "205", "204", "203", "202"}},
        {"fewer friends than the cap", 3, 3, 4, {"202", "201", "200"}},
        {"the player first", 5, 0, 1, {}},
        {"an index past the reply", 2, 7, 8, {"201", "200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FacebookFriendTargetReceiver receiver;
        const Board board = FriendsBoard(c.entries, c.myIndex, c.myRank);
        receiver.OnLeaderboardCallback(Code::SUCCESS, &board);
        EXPECT_EQ(Ids(receiver), c.ids);
        for (const FacebookFriendTargetInfo& info : receiver.Friends()) {
            EXPECT_FLOAT_EQ(info.score, 1000.0f - 10.0f * static_cast<float>(std::stoi(info.facebookId) - 200));
        }
    }

    // Other boards and failures leave the list as it was.
    FacebookFriendTargetReceiver receiver;
    const Board friends = FriendsBoard(2, 0, 0);
    receiver.OnLeaderboardCallback(Code::SUCCESS, &friends);
    Board top = FriendsBoard(5, 0, 0);
    top.type = SkerraWrapper::LBType::TOP;
    receiver.OnLeaderboardCallback(Code::SUCCESS, &top);
    // A failure brings no board, so the callback has to cope with a null pointer and keep its
    // list.
    receiver.OnLeaderboardCallback(Code::FAIL_EMPTY_RESULT, nullptr);
    EXPECT_EQ(Ids(receiver), (std::vector<std::string>{"201", "200"}));
}

TEST(FriendTargetListTest, TheCredentialsLastPartIsTheSocialId) {
    EXPECT_EQ(FacebookFriendTargetReceiver::GetFacebookID("facebook:100002"), "100002");
    EXPECT_EQ(FacebookFriendTargetReceiver::GetFacebookID("a:b:42"), "42");
    EXPECT_EQ(FacebookFriendTargetReceiver::GetFacebookID("100003"), "100003");
    // The base here ends in a slash and the fixture's "/graph" does not; both give a single slash
    // before the id.
    EXPECT_EQ(FacebookFriendTargetReceiver::AvatarUrl("http://h/graph/", "7"), "http://h/graph/7/picture?type=normal");
}

// The search over friends scoring 120, 450 and 900 (list order), their pictures all in.
TEST(FriendTargetSearchTest, TheNextFriendToOvertakeScoresMoreThanTheDistance) {
    FacebookFriendTargetReceiver receiver;
    Board board;
    board.type = SkerraWrapper::LBType::FRIENDS;
    // Given best first, as a board is; the receiver turns it round, so index 0 is 120, 1 is 450
    // and 2 is 900.
    for (double score : {900.0, 450.0, 120.0}) board.data.push_back({0, 0, "", score, "facebook:9"});
    receiver.OnLeaderboardCallback(Code::SUCCESS, &board);
    // A friend whose picture is still loading can hold the search back, so each is marked as
    // failed and no download is needed.
    for (int i = 0; i < 3; ++i) const_cast<FacebookFriendTargetInfo&>(receiver.Friends()[i]).avatarFailed = true;

    struct Step {
        float distance;
        int start;
        float target;  // 0: none
        int index;     // where the next search starts
    };
    // The score must be strictly greater: 450 moves on to 900, and 900 finds nobody and leaves the
    // index at 3, the list's size. Starting at 2 passes over 450 although it beats 200. From -1 a
    // distance of 10 ends with no target and index 3, whereas from 0 it gives 120.
    const Step steps[] = {{150, -1, 450, 1}, {300, -1, 450, 1}, {450, -1, 900, 2}, {899.5f, -1, 900, 2},
                          {900, -1, 0, 3},   {10, -1, 0, 3},    {10, 0, 120, 0},   {200, 2, 900, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.distance) + " from " + std::to_string(s.start));
        const FacebookFriendTargetInfo* target = receiver.GetFriendTargetInfo(s.distance, s.start);
        EXPECT_EQ(target != nullptr ? target->score : 0.0f, s.target);
        EXPECT_EQ(receiver.CurrentFriendIndex(), s.index);
    }
}

// Pictures from a loopback server: the receiver's requests go to its picture endpoint.
class FriendPictureTest : public FrameworkTest {
protected:
    static constexpr const char* PNG_ID = "100002";

    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Files::SetSaveFolder(saveFolder);
        png = engine::DiskFile::Read(fs::path(DataDir()) / "Sprites/UI/FriendDefault.png").data;
        ASSERT_FALSE(png.empty());
        // Two addresses in the shipped record are replaced and its other fields stay as they are.
        // The result goes into the store before StartSettled and Init, so that both run with the
        // loopback addresses.
        nlohmann::json record = nlohmann::json::parse(
            engine::DiskFile::Read(fs::path(DataDir()) / "SkerraFramework/OnlineEndpoints.json").data);
        record["reachabilityUrl"] = server.Url();
        record["friendPictureBase"] = pictures.Url("/graph");
        store->Put("SkerraFramework/OnlineEndpoints.json", record.dump());
        ASSERT_TRUE(StandInControl::LoadScript({{"startDelayMs", 0}}));
        StartSettled();
        receiver.Init();
    }
    void TearDown() override {
        receiver.Deinit();
        engine::Http::CancelAll();
        FrameworkTest::TearDown();
    }

    void Friends(const std::vector<std::string>& ids) {
        Board board;
        board.type = SkerraWrapper::LBType::FRIENDS;
        // The receiver lists the board from its end, so inserting at the front keeps ids in list
        // order: ids[0] is last on the board and first in the list with 100 points, ids[1] follows
        // with 200.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            board.data.insert(board.data.begin(), {0, 0, "", 100.0 * static_cast<double>(i + 1), "facebook:" + ids[i]});
        }
        receiver.OnLeaderboardCallback(Code::SUCCESS, &board);
    }
    // Frames of the receiver, each letting its request finish, until every friend was tried.
    void LoadAll() {
        // The frames are capped at 200 and each wait at ten seconds, so a stuck loader ends in the
        // assert below and not in an endless loop.
        for (int frame = 0; frame < 200 && receiver.PendingAvatarFriendIndex() < static_cast<int>(receiver.Friends().size());
             ++frame) {
            receiver.Run();
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (receiver.AvatarRequest() && !receiver.AvatarRequest()->IsDone() &&
                   std::chrono::steady_clock::now() < deadline) {
                engine::Http::Update();
                std::this_thread::sleep_for(1ms);
            }
        }
        // An ASSERT in a helper leaves only the helper; the calling test still goes on.
        ASSERT_EQ(receiver.PendingAvatarFriendIndex(), static_cast<int>(receiver.Friends().size()));
    }
    std::vector<std::string> Requested() const {
        std::vector<std::string> targets;
        for (const LoopbackServer::Received& r : pictures.ReceivedRequests()) targets.push_back(r.target);
        return targets;
    }
    bool Cached(const std::string& id) const { return engine::Files::CacheExists(id); }

    // Declared ahead of the server, whose handler reads it, so it is destroyed after the server.
    std::string png;
    LoopbackServer pictures{[this](httplib::Server& s) {
        // An id without a branch below, such as 42, gets an empty body, which is no picture.
        s.Get(R"(/graph/(\d+)/picture)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.matches[1];
            if (id == PNG_ID) response.set_content(png, "image/png");
            if (id == "100003") response.set_content("not a picture", "image/png");
            if (id == "100004") response.status = 404;
            if (id == "100005") {
                // Slow enough for the request to be still open when the test makes the receiver
                // inactive.
                std::this_thread::sleep_for(300ms);
                response.set_content(png, "image/png");
            }
        });
    }};
    FacebookFriendTargetReceiver receiver;
};

TEST_F(FriendPictureTest, APictureIsLoadedAndCachedAndAFailedOneStillLetsTheFriendThrough) {
    // In list order: a good picture, a broken body, an error status.
    Friends({PNG_ID, "100003", "100004"});
    LoadAll();
    EXPECT_EQ(Requested(), (std::vector<std::string>{"/graph/100002/picture?type=normal", "/graph/100003/picture?type=normal",
                                                     "/graph/100004/picture?type=normal"}));
    const auto& friends = receiver.Friends();
    ASSERT_TRUE(friends[0].avatar);
    EXPECT_EQ(friends[0].avatar->Width(), engine::Texture::FromPng(png)->Width());
    EXPECT_FALSE(friends[1].avatar);
    EXPECT_TRUE(friends[1].avatarFailed);
    EXPECT_FALSE(friends[2].avatar);
    EXPECT_TRUE(Cached(PNG_ID));
    EXPECT_FALSE(Cached("100003"));
    EXPECT_FALSE(Cached("100004"));
    EXPECT_EQ(engine::Files::ReadCache(PNG_ID).data, png);

    // Past the first friend, a friend without a picture is still the target (shown with the default one).
    const FacebookFriendTargetInfo* target = receiver.GetFriendTargetInfo(150.0f, -1);
    // The friends score 100, 200 and 300, so a distance of 150 is past the first and short of the
    // second.
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->facebookId, "100003");
}

TEST_F(FriendPictureTest, ACachedPictureServesForADayAndIsFetchedAgainAfter) {
    struct Case {
        std::chrono::hours age;
        bool fetched;
    };
    for (const Case c : {Case{23h, false}, Case{25h, true}}) {
        SCOPED_TRACE(std::to_string(c.age.count()) + " hours old");
        ASSERT_TRUE(engine::Files::WriteCache(PNG_ID, png));
        // Set back from the engine's clock, the file's time lands an hour to either side of the
        // one-day limit.
        fs::last_write_time(*engine::Files::CachePath(PNG_ID),
                            std::chrono::file_clock::from_sys(engine::Clock::Now() - c.age));
        // The server's list grows over both cases, so only the difference belongs to this one.
        const std::size_t before = Requested().size();
        Friends({PNG_ID});
        LoadAll();
        EXPECT_EQ(Requested().size() - before, c.fetched ? 1u : 0u);
        EXPECT_TRUE(receiver.Friends()[0].avatar);
    }
}

TEST_F(FriendPictureTest, IdsThatAreNoPlainNumberAreNeverRequestedNorWritten) {
    // Path parts, letters, a decimal point, an empty id and 33 digits are refused; the 42 at the
    // end shows that the loader goes on past them.
    Friends({"../evil", "12/34", "abc", "1.5", "", std::string(33, '7'), "42"});
    LoadAll();
    EXPECT_EQ(Requested(), (std::vector<std::string>{"/graph/42/picture?type=normal"}));
    std::vector<std::string> written;
    if (fs::exists(engine::Files::CacheFolder())) {
        for (const auto& file : fs::recursive_directory_iterator(engine::Files::CacheFolder())) {
            written.push_back(file.path().filename().string());
        }
    }
    // 42 leaves no file either, its empty answer being no picture. The message, and with it
    // front(), is evaluated only when the check fails, that is, when there is an element.
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_FALSE(fs::exists(saveFolder.parent_path() / "evil"));
    for (std::size_t i = 0; i + 1 < receiver.Friends().size(); ++i) EXPECT_TRUE(receiver.Friends()[i].avatarFailed) << i;
}

TEST_F(FriendPictureTest, ARunStartingAbortsTheDownloadAndNothingLoadsUntilTheResult) {
    Friends({"100005", PNG_ID});
    receiver.Run();
    ASSERT_TRUE(receiver.AvatarRequest());
    receiver.SetActive(false);
    EXPECT_FALSE(receiver.AvatarRequest()) << "aborted";
    // Frames in which an active receiver would ask again. The pending index stays at 0 through
    // them, so the aborted friend does not count as tried.
    for (int i = 0; i < 5; ++i) receiver.Run();
    EXPECT_FALSE(receiver.AvatarRequest());
    EXPECT_EQ(receiver.PendingAvatarFriendIndex(), 0);
    EXPECT_EQ(receiver.GetFriendTargetInfo(50.0f, -1), nullptr) << "the first friend is still loading";

    receiver.SetActive(true);
    // Loading takes up again with the aborted friend, so the slow picture arrives as well.
    LoadAll();
    EXPECT_TRUE(receiver.Friends()[0].avatar);
    EXPECT_TRUE(receiver.Friends()[1].avatar);
}

}  // namespace
}  // namespace gromble::test
