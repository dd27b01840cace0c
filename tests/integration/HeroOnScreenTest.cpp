// The hero as a player sees him in a seeded run: drawn where the frame's draw list puts him, in his own colours,
// and not hidden behind the level or the heads-up display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <string>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneObject.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

void CollectNames(const engine::SceneObject& node, std::set<std::string>& names) {
    names.insert(node.Name());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectNames(*node.Child(i), names);
}

TEST(HeroOnScreenTest, TheHerosColoursFillTheBoxTheDrawListGivesHim) {
    HeadlessHarness harness(7);
    GameSession session(harness);
    harness.SeedPrefs({{"isShowedConsent", 1}});
    Game* game = session.Start();
    ASSERT_NE(game, nullptr);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(harness.RunUntil([&] { return ui->GetTopMenuType() == MenuScene::MenuType::MENU_MAIN && !ui->IsInTransition(); }, 600));
    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuMain/ButtonPlay"));
    ASSERT_TRUE(harness.RunUntil([&] { return game->GetPlayer() != nullptr && game->GetPlayer()->IsPlaying(); }, 600));
    // A second into the run: the hero runs on the opening's flat ground.
    harness.RunFrames(60);

    const Player* hero = game->GetPlayer();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->GetSceneNode(), nullptr);
    std::set<std::string> parts;
    CollectNames(*hero->GetSceneNode(), parts);

    const engine::DrawList& frame = engine::RenderPipeline::Instance().Frame();
    engine::DrawList without;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    int heroCommands = 0;
    for (const engine::DrawCommand& command : frame.Commands()) {
        const bool his = command.target == 0 && command.kind == engine::DrawCommand::Kind::QUAD &&
                         command.camera == "MainCamera" && parts.count(command.object) != 0;
        if (!his) {
            without.Add(command);
            continue;
        }
        ++heroCommands;
        const engine::DrawRect box = command.Bounds();
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }
    for (const auto& target : frame.Targets()) without.AddTarget(target);
    ASSERT_GT(heroCommands, 3) << "body, head, arms, legs and weapon are drawn apart";

    const int width = 1280, height = 720;
    const auto picture = engine::OffscreenPicture::Draw(frame, width, height);
    const auto empty = engine::OffscreenPicture::Draw(without, width, height);
    ASSERT_TRUE(picture && empty);
    ASSERT_GT(right - left, 20.0f);
    ASSERT_GT(bottom - top, 40.0f);
    ASSERT_TRUE(left >= 0 && top >= 0 && right <= width && bottom <= height) << "the camera frames the hero";

    // Inside his box, a good share of the pixels are his (they change when he is taken out of the frame), in
    // several colours of his own; outside it nothing changes.
    int inside = 0, changed = 0, changedOutside = 0;
    std::set<std::tuple<int, int, int>> colours;
    auto differs = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.05f;
    };
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; x += 2) {
            const bool in = x >= left && x < right && y >= top && y < bottom;
            const engine::Color shown = picture->GetPixel(x, y);
            const bool his = differs(shown, empty->GetPixel(x, y));
            if (in) {
                ++inside;
                if (his) {
                    ++changed;
                    colours.emplace(static_cast<int>(shown.r * 16), static_cast<int>(shown.g * 16), static_cast<int>(shown.b * 16));
                }
            } else if (his) {
                ++changedOutside;
            }
        }
    }
    EXPECT_GT(changed, inside / 5) << "the hero covers his box, not hidden behind something else";
    EXPECT_GT(colours.size(), 4u) << "drawn in his colour scheme, not one flat shape";
    EXPECT_EQ(changedOutside, 0);
}

}  // namespace
}  // namespace gromble::test
