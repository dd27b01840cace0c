#pragma once

// The real game scene with its menus, over the native stand-in with an ad inventory of the test's choosing, a
// stand-in hero "playing" so that the pause menu may open, and the framework ticked with the frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/SkerraWrapper.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/StandInFolder.h"
#include "support/StandInControl.h"
#include "support/UIDriver.h"
#include "ui/UIManager.h"

namespace gromble::test {

class RunMenusTest : public ::testing::Test {
protected:
    using Strings = std::vector<std::string>;
    using Type = MenuScene::MenuType;
    static constexpr const char* REVIVE_VIDEO = "enter_section_revive_popup";

    void SetUp() override {
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level, std::string_view line) {
            logged.emplace_back(line);
        });
        online.emplace(harness, "runmenus");
        harness.SeedPrefs({{"isShowedConsent", 1}});

        game = session.Start();
        ASSERT_NE(game, nullptr);
        ui = UIManager::Instance();
        ASSERT_TRUE(session.CloseMenus());
        SkerraWrapper::Instance().Start();
        hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("Hero"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, 0.0f,
                   {1.0f, 1.0f}, 0, nullptr);
        GameTestPeer::SetPlayer(*game, hero.get());
        // A run past the tutorial, whose records count.
        Game::EnableRecord = true;
        harness.Events().Clear();
    }

    void TearDown() override {
        Game::EnableRecord = false;
        if (game != nullptr) GameTestPeer::SetPlayer(*game, nullptr);
        online.reset();
        engine::Log::SetCaptureSink(previousSink);
    }

    // Frames with the framework's own tick after each, as the game's framework host gives it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            harness.RunFrames(1);
            HTTPUtils::Update();
            SkerraWrapper::Instance().Update(0.05f);
        }
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void Settle() { ASSERT_TRUE(FramesUntil([this] { return !ui->IsInTransition(); })); }
    // The back key, and what it started run to its end.
    void BackKey() {
        harness.Back();
        Frames(2);
        Settle();
    }
    // Pushed and open.
    MenuScene* Open(Type type) {
        MenuScene* menu = ui->PushMenu(type);
        EXPECT_NE(menu, nullptr);
        Settle();
        return menu;
    }
    ::testing::AssertionResult Press(const std::string& path) {
        auto result = PressUI(harness, path);
        Frames(2);
        return result;
    }

    // A stand-in network with a revive video on offer, which the framework has been told about.
    void OfferReviveVideo(nlohmann::json revive = nlohmann::json::object()) {
        nlohmann::json place = {{"status", 2}, {"rewardName", "revive"}, {"rewardAmount", 1}};
        place.update(revive);
        StandInControl::LoadScript({{"ads", {{"loadMs", 100}, {"showMs", 500}, {"locations", {{REVIVE_VIDEO, place}}}}}});
        SkerraWrapper& framework = SkerraWrapper::Instance();
        framework.CheckIncentivesedAdsAvailable(nlohmann::json{{"ads_location", REVIVE_VIDEO}}.dump());
        ASSERT_TRUE(FramesUntil([&] { return framework.IsIVAdsAvailable(REVIVE_VIDEO); }));
    }

    Strings Sounds() { return harness.Events().Details(engine::EventLog::SOUND); }
    Strings Pointcuts() { return harness.Events().Details(engine::EventLog::POINTCUT); }
    int CountOf(const Strings& list, const std::string& what) {
        return static_cast<int>(std::count(list.begin(), list.end(), what));
    }
    bool Logged(const std::string& text) const {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The digit of a countdown panel now shown, -1 for none.
    static int ShownDigit(const std::string& panelPath) {
        engine::SceneObject* panel = engine::SceneObject::Find(panelPath);
        if (panel == nullptr) return -2;
        for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
            const std::string& name = panel->Child(i)->Name();
            if (panel->Child(i)->ActiveSelf()) return std::stoi(name.substr(name.find('_') + 1));
        }
        return -1;
    }

    HeadlessHarness harness;
    std::optional<StandInFolder> online;
    GameSession session{harness};
    Game* game = nullptr;
    UIManager* ui = nullptr;
    std::unique_ptr<Player> hero;
    std::vector<std::string> logged;
    engine::Log::Sink previousSink;
};

}  // namespace gromble::test
