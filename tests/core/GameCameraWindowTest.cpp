#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "CoreFixture.h"
#include "GameCameraTestPeer.h"
#include "core/Game.h"
#include "core/GameCamera.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "support/GameSession.h"
#include "support/XvfbDisplay.h"

namespace gromble::test {
namespace {

using namespace engine;

bool Near(const Color& c, const Color& expected) {
    return std::abs(c.r - expected.r) < 0.05f && std::abs(c.g - expected.g) < 0.05f &&
           std::abs(c.b - expected.b) < 0.05f;
}

const Color SKY{0x6f / 255.0f, 0xb4 / 255.0f, 0xe6 / 255.0f, 1};
const Color JUNGLE{0.1f, 0.6f, 0.2f, 1};
const Color DESERT{0.9f, 0.6f, 0.2f, 1};
const Color ROCK{0.95f, 0.95f, 0.95f, 1};

class GameCameraWindowTest : public CoreFixture {
protected:
    void SetUp() override {
        const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
        if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
    }
    void EnvironmentLayersInAWindow();

    // A solid rectangle of scenery on a render layer, 3 units square.
    static SceneObject* Scenery(const char* name, const char* layer, physics::Vector2 at, Color color) {
        SceneObject* node = SceneObject::Create(name);
        node->SetLayer(std::string_view(layer));
        node->GetTransform().SetPosition({at.x, at.y, 0});
        auto* sprite = node->AddComponent<SpriteRenderer>();
        sprite->shapeMin = {-1.5f, -1.5f};
        sprite->shapeMax = {1.5f, 1.5f};
        sprite->color = color;
        return node;
    }
};

TEST_F(GameCameraWindowTest, OnlyTheCurrentEnvironmentsSceneryIsDrawnAndAFreezeHoldsThePicture) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { EnvironmentLayersInAWindow(); })) << "see the failures above";
}

void GameCameraWindowTest::EnvironmentLayersInAWindow() {
    RenderTexture::ResetForTests();
    SdlBackend::Options options;
    options.followDevice = false;
    options.vsync = false;
    // Real frames at the phone's pace: start-up waits are timed, and nothing below depends on the frames' length.
    options.targetFrameRate = 60;
    options.audio = false;
    auto backend = SdlBackend::Create(options);
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    Engine::Instance().SetBackend(backend.get());

    GameSession session(harness);
    Game* game = session.Start();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.CloseMenus()) << "nothing over the scenery";
    // The environment's own sky would cover the clear colour the probes look for; the scenery here is the test's.
    for (const char* environment : {"Jungle", "JungleNight", "Desert", "DesertNight", "Mothership"}) {
        if (SceneObject* background = SceneObject::Find(std::string("Background") + environment)) background->Destroy();
    }
    GameCamera* camera = game->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    // The menu framing with its zoom arrived: the close-up on the hero's starting place, standing still.
    ASSERT_EQ(camera->GetState(), CameraState::Menu);
    GameCameraTestPeer::SetZoom(*camera, camera->GetTargetZoom());
    harness.RunFrames(2);
    ASSERT_EQ(camera->GetDisplayZoom(), GameCamera::MENU_ZOOM);

    // Two environments' scenery in one place, and a rock of the base layers beside them.
    const physics::Vector2 view = camera->GetDisplayPosition();
    Scenery("JungleHill", "Jungle", {view.x - 2.5f, view.y}, JUNGLE);
    Scenery("DesertDune", "Desert", {view.x - 2.5f, view.y}, DESERT);
    SceneObject* rock = Scenery("Rock", "Default", {view.x + 2.5f, view.y}, ROCK);
    const auto pixelOf = [&](physics::Vector2 world) {
        const Vector3 p = camera->GetMainCamera()->WorldToScreenPoint({world.x, world.y, 0});
        return std::pair(static_cast<int>(p.x), static_cast<int>(720 - p.y));
    };
    // What the picture shows at world points.
    struct Probe {
        physics::Vector2 at;
        Color color;
    };
    const auto look = [&](const char* when, std::initializer_list<Probe> probes) {
        SCOPED_TRACE(when);
        const auto screen = backend->ReadScreen();
        ASSERT_TRUE(screen);
        ASSERT_EQ(std::pair(screen->Width(), screen->Height()), std::pair(1280, 720));
        for (const Probe& probe : probes) {
            const auto [x, y] = pixelOf(probe.at);
            const Color seen = screen->GetPixel(x, y);
            EXPECT_TRUE(Near(seen, probe.color)) << "at " << probe.at.x << "," << probe.at.y << ": " << seen.r << " "
                                                 << seen.g << " " << seen.b;
        }
        EXPECT_TRUE(Near(screen->GetPixel(20, 20), SKY));
    };
    const physics::Vector2 hill{view.x - 2.5f, view.y};
    const physics::Vector2 rockAt{view.x + 2.5f, view.y};

    camera->SetCameraEnvName("Jungle", true);
    harness.RunFrames(2);
    look("in the jungle", {{hill, JUNGLE}, {rockAt, ROCK}});

    camera->SetCameraEnvName("Desert", false);
    harness.RunFrames(2);
    look("in the desert", {{hill, DESERT}, {rockAt, ROCK}});

    // Paused, the screen holds the picture whatever changes behind it.
    Game::Pause();
    harness.RunFrames(2);
    camera->SetCameraEnvName("Jungle", false);
    rock->SetActive(false);
    harness.RunFrames(2);
    look("frozen", {{hill, DESERT}, {rockAt, ROCK}});

    Game::Unpause();
    harness.RunFrames(2);
    look("live again", {{hill, JUNGLE}, {rockAt, SKY}});
    EXPECT_EQ(RenderTexture::TemporaryCountForTests(), 0);

    // The environment change: the desert opens in a small circle from a point on the hill's left, the jungle
    // stays around it; a pause in the middle freezes exactly that, and the resume goes on with it.
    const physics::Vector2 portal{hill.x - 1.0f, hill.y};
    const physics::Vector2 stillOld{hill.x + 1.2f, hill.y};
    camera->ActivateBlitEnvTransition(portal);
    camera->SetCameraEnvName("Desert", false);
    camera->SetActiveCameraBlit(true);
    camera->SetEnvironmentOverlayNormalizedTime(0.1f);
    harness.RunFrames(2);
    look("opening", {{portal, DESERT}, {stillOld, JUNGLE}});
    Game::Pause();
    harness.RunFrames(3);
    look("opening, frozen", {{portal, DESERT}, {stillOld, JUNGLE}});
    Game::Unpause();
    harness.RunFrames(2);
    look("opening again", {{portal, DESERT}, {stillOld, JUNGLE}});
    camera->DeactivateBlit();
    camera->SetActiveCameraBlit(false);
    harness.RunFrames(2);
    look("in the desert again", {{portal, DESERT}, {stillOld, DESERT}});
    EXPECT_EQ(RenderTexture::TemporaryCountForTests(), 0);
}

}  // namespace
}  // namespace gromble::test
