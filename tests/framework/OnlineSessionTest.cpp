#include <fstream>
#include <string>
#include <vector>

#include "framework/FrameworkFixture.h"
#include "online/framework/SkerraAppPravo.h"
#include "progression/TrackingMgr.h"
#include "support/FormText.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using Status = std::pair<bool, std::string>;

// A whole session in engine frames over the stand-in as the game ships it: the framework boots, the scripted
// user logs in, a run ends and its best goes to the portal, the friends board and a share follow. The calls the
// menus will make are made here directly.
class OnlineSessionTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The shipped script, with its portal on the test's own server.
        nlohmann::json script = nlohmann::json::parse(
            engine::DiskFile::Read(std::filesystem::path(DataDir()) / "StreamingAssets/OnlineLibsStandIn.json").data);
        script["texts"]["ServiceURL:game_portal"] = server.Url() + "game_portal";
        std::filesystem::create_directories(saveFolder / "StreamingAssets");
        std::ofstream(saveFolder / "StreamingAssets/OnlineLibsStandIn.json") << script.dump();
    }

    void TearDown() override {
        TrackingMgr::Destroy();
        FrameworkTest::TearDown();
    }

    // Engine frames, each followed by the HTTP answers it waits for.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            harness.RunFrames(1);
            Settle();
        }
    }

    std::vector<LoopbackServer::Received> Posts() const {
        std::vector<LoopbackServer::Received> posts;
        for (const LoopbackServer::Received& r : server.ReceivedRequests())
            if (r.method == "POST") posts.push_back(r);
        return posts;
    }

    HeadlessHarness harness;
};

TEST_F(OnlineSessionTest, TheScriptedUserLogsInARunEndsAndThePortalGetsTheBest) {
    SkerraAppPravo::Instance().Boot(0.05f);
    Frames(30);
    ASSERT_TRUE(Facade().IsOrrinInit());
    ASSERT_TRUE(Facade().IsOnline());
    EXPECT_EQ(Facade().GetCredential(), "standin:local-player");
    EXPECT_EQ(StandInControl::Calls("OLCB_SetUserGender").size(), 1u) << "every start sends a gender";

    // The options or leaderboard menu: log in, and tell analytics when the answer comes.
    SkerraWrapper& facade = Facade();
    std::vector<Status> statuses;
    facade.RegisterFacebookLoginStatusChangedCallback(
        SkerraWrapper::FacebookLoginStatusCallback(this, [&](bool in, std::string error) {
            statuses.emplace_back(in, error);
            if (in) TrackingMgr::Instance().ConnectToSocialNetwork(in, error);
        }));
    ASSERT_FALSE(facade.IsFacebookLoggedIn());
    StandInControl::ClearJournal();
    facade.ConnectFacebook(true);
    Frames(30);
    EXPECT_EQ(statuses, (std::vector<Status>{{true, ""}}));
    EXPECT_EQ(facade.GetCredential(), "facebook:100001");
    EXPECT_EQ(facade.Username(), "Sam Quickstep");
    EXPECT_EQ(CountCalls("OLCB_BaltusImportFriends"), 1);
    const std::vector<nlohmann::ordered_json> events = StandInControl::SentTrackingEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], 51820);
    EXPECT_EQ(events[0]["data"]["userid"], "100001") << "the social event carries the Facebook user id";

    // The result menu at the end of a run of 1234 m: the best goes to the portal.
    facade.PostScoreToLeaderboard(1234.0f);
    Frames(6);
    const std::vector<LoopbackServer::Received> posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].target.starts_with("/game_portal/")) << posts[0].target;
    const auto fields = DecodeForm(posts[0].body);
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"credential", "facebook:100001"}));
    EXPECT_EQ(fields[6], (std::pair<std::string, std::string>{"display_name", "Sam Quickstep"}));
    EXPECT_EQ(fields[7], (std::pair<std::string, std::string>{"score", "1234"}));
    EXPECT_EQ(fields[9], (std::pair<std::string, std::string>{"access_token", "standin-access-token"}));
    EXPECT_EQ(facade.BestScore(), 1234.0f);

    // The leaderboard menu's friends tab: the three scripted friends and the player.
    std::vector<std::string> friends;
    facade.RegisterGetLeaderboardCallback(SkerraWrapper::GetLeaderboardCallback(
        this, [&](SkerraWrapper::LBResultCode code, const SkerraWrapper::Leaderboard* board) {
            ASSERT_EQ(code, SkerraWrapper::LBResultCode::SUCCESS);
            for (const SkerraWrapper::LeaderboardEntry& e : board->data) friends.push_back(e.display_name);
        }));
    facade.GetFriendLeaderboard(10);
    Frames(6);
    EXPECT_EQ(friends, (std::vector<std::string>{"Juno Blaze", "Mika Dash", "Tilda Hop", "Sam Quickstep"}));

    // The result menu's share.
    std::vector<bool> shared;
    facade.FacebookShare("I ran 1234 m", "Gromble", "SNS_Icon_v001.jpg", "Gromble",
                         SkerraWrapper::FacebookPostToWallResultCallback(&shared, [&](bool ok) { shared.push_back(ok); }),
                         "en");
    Frames(9);
    EXPECT_EQ(shared, std::vector<bool>{true});
}

}  // namespace
}  // namespace gromble::test
