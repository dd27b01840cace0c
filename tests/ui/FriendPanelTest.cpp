// The friend to overtake on the heads-up display, in the real game scene over the native stand-in: the scripted
// user logs in to Facebook, the friends board comes back, their pictures load between runs, and during a run the
// panel shows each friend in turn with the distance still to go.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/FacebookFriendTargetReceiver.h"
#include "progression/GameSave.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/LoopbackServer.h"
#include "support/StandInFolder.h"
#include "support/TestPaths.h"
#include "ui/HUDMgr.h"
#include "ui/PopupBooster.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using namespace std::chrono_literals;

class FriendPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        png = engine::DiskFile::Read(std::filesystem::path(DataDir()) / "Sprites/Heroes/Commando/Head.png").data;
        ASSERT_FALSE(png.empty());
        online.emplace(harness, "friendpanel");
        // The library as it ships: its scripted user, his Facebook friends and the friends board.
        std::filesystem::create_directories(online->Path() / "StreamingAssets");
        std::filesystem::copy_file(std::filesystem::path(DataDir()) / "StreamingAssets/OnlineLibsStandIn.json",
                                   online->Path() / "StreamingAssets/OnlineLibsStandIn.json");
        engine::Files::SetSaveFolder(online->Path());
        // The shipped endpoints (with the stand-in's reachability server) and the friends' pictures on ours.
        nlohmann::json record = nlohmann::json::parse(harness.Resources().Read("SkerraFramework/OnlineEndpoints.json").data);
        record["friendPictureBase"] = pictures.Url("/graph");
        harness.Resources().Put("SkerraFramework/OnlineEndpoints.json", record.dump());
        // A player who has had his lessons: the first launch's lesson hides the panels for its whole run.
        harness.SeedPrefs({{"isShowedConsent", 1}, {GameSave::PREF_COMPLETED_STEP_TUTORIAL, 15}});
        game = session.Start();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.CloseMenus());
        SkerraWrapper::Instance().Start();
        ASSERT_TRUE(FramesUntil([] { return SkerraWrapper::Instance().IsOnline(); }));
    }
    void TearDown() override {
        Game::EnableRecord = false;
        if (game != nullptr) GameTestPeer::SetPlayer(*game, nullptr);
        engine::Http::CancelAll();
        online.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            harness.RunFrames(1);
            HTTPUtils::Update();
            SkerraWrapper::Instance().Update(0.05f);
            std::this_thread::sleep_for(1ms);  // the stand-in answers on a thread of its own
        }
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    std::string png;
    LoopbackServer pictures{[this](httplib::Server& s) {
        s.Get(R"(/graph/(\d+)/picture)", [this](const httplib::Request& request, httplib::Response& response) {
            // The second friend's picture is missing: he is shown with the default one.
            if (request.matches[1] == "100003") {
                response.status = 404;
                return;
            }
            response.set_content(png, "image/png");
        });
    }};
    HeadlessHarness harness;
    std::optional<StandInFolder> online;
    GameSession session{harness};
    Game* game = nullptr;
    std::unique_ptr<Player> hero;
};

TEST_F(FriendPanelTest, ARunShowsEachScriptedFriendInTurnWithTheDistanceToGo) {
    SkerraWrapper::Instance().ConnectFacebook(true);
    FacebookFriendTargetReceiver& friends = GameTestPeer::FriendTargets(*game);
    ASSERT_TRUE(FramesUntil([&] {
        return friends.Friends().size() == 3 && friends.PendingAvatarFriendIndex() == 3;
    })) << friends.Friends().size() << " friends, " << friends.PendingAvatarFriendIndex() << " tried";
    // The scripted friends board: Juno 5230, Mika 2480, Tilda 905, nearest first.
    std::vector<std::string> ids;
    for (const FacebookFriendTargetInfo& info : friends.Friends()) ids.push_back(info.facebookId);
    EXPECT_EQ(ids, (std::vector<std::string>{"100004", "100003", "100002"}));
    EXPECT_TRUE(engine::Files::CacheExists("100004")) << "kept for the next day";

    // A stand-in hero playing a run that counts.
    hero = std::make_unique<Player>();
    hero->Reset();
    hero->Init(engine::SceneObject::Create("Hero"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, 0.0f,
               {1.0f, 1.0f}, 0, nullptr);
    GameTestPeer::SetPlayer(*game, hero.get());
    // The booster offer opens as the run begins and hides the panels while it shows: he turns it down.
    const auto offer = [] {
        engine::SceneObject* node = engine::SceneObject::Find("UI/Back/PopupBooster");
        return node != nullptr && !node->IsBeingDestroyed() ? node->GetComponent<PopupBooster>() : nullptr;
    };
    ASSERT_TRUE(FramesUntil([&] { return offer() != nullptr && offer()->IsEnabled(); }));
    offer()->OnSkipButtonPressed();
    ASSERT_TRUE(FramesUntil([&] { return game->GetCurrentSequenceType() == Game::SequenceType::NONE; }));
    EXPECT_TRUE(Game::EnableRecord) << "the run counts from the offer on";
    const std::shared_ptr<engine::Texture> fallback = engine::Resources::Load<engine::Texture>(Game::DEFAULT_FRIEND_AVATAR);
    ASSERT_TRUE(fallback);

    struct Step {
        float distance;
        bool shown;
        int toGo;
        bool defaultPicture;
    };
    for (const Step& s : {Step{100, true, 805, false}, Step{905, true, 1575, true}, Step{3000, true, 2230, false},
                          Step{6000, false, 0, false}}) {
        SCOPED_TRACE(s.distance);
        GameTestPeer::SetDistances(*game, s.distance);
        Frames(2);
        const HUDMgr::Panels& panels = UIManager::Instance()->GetHudPanels();
        EXPECT_EQ(panels.friendTargetActive, s.shown);
        if (!s.shown) continue;
        EXPECT_EQ(panels.friendTargetDistance, s.toGo);
        engine::SceneObject* ui = engine::SceneObject::Find("UI");
        ASSERT_NE(ui, nullptr);
        engine::SceneObject* panel = ui->FindDeep("FriendTarget");
        ASSERT_NE(panel, nullptr);
        engine::SceneObject* avatar = panel->FindDeep("Avatar");
        ASSERT_NE(avatar, nullptr);
        const auto* image = avatar->GetComponent<engine::RawImage>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->texture == fallback, s.defaultPicture);
    }
}

}  // namespace
}  // namespace gromble::test
