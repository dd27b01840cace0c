#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameCameraTestPeer.h"
#include "GameFixture.h"
#include "core/CameraBlit.h"
#include "core/GameCamera.h"
#include "core/GameUtility.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "physics/Constants.h"

namespace gromble::test {
namespace {

using physics::Vector2;
constexpr float STEP = physics::Constants::TIME_STEP;

void ExpectNear(Vector2 seen, Vector2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(seen.x, expected.x, tolerance) << what;
    EXPECT_NEAR(seen.y, expected.y, tolerance) << what;
}

// A level object that runs right at a constant speed by itself, and notes the screen's right edge it sees in
// each step.
class Runner : public LevelObject {
public:
    void Reset() override {
        LevelObject::Reset();
        isStatic = false;
    }
    void Run(float dt) override {
        LevelObject::Run(dt);
        Move(GetPosition() + velocity * STEP);
        if (const Game* game = Game::Instance()) rightEdgesSeen.push_back(game->GetScreenRight());
    }
    Vector2 velocity;
    std::vector<float> rightEdgesSeen;
};

// A hero whose dash the test switches on and off.
class DashingHero : public Player {
public:
    void SetDashing(bool dashing) { state = dashing ? State::DASH : State::MOVE; }
};

class GameCameraTest : public GameTest {
protected:
    void SetUp() override {
        engine::RenderTexture::ResetForTests();
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        camera = game->GetGameCamera();
        ASSERT_NE(camera, nullptr);
        blit = camera->GetCameraBlit();
        ASSERT_NE(blit, nullptr);
    }
    void TearDown() override { engine::RenderTexture::ResetForTests(); }

    // The run framing at zoom 1, the camera and its target on the followed object's point.
    void FollowAtRunFraming(LevelObject* target) {
        camera->SetState(CameraState::Normal, 0.0f);
        GameCameraTestPeer::SetZoom(*camera, 1.0f);
        camera->SetFollowTarget(target);
        camera->Run(0.0f, true);
    }
    Runner* AddRunner(Vector2 at, Vector2 velocity) {
        Runner* runner = Place(std::make_unique<Runner>(), at);
        runner->velocity = velocity;
        ObjectSpawner::Instance()->ManageLevelObject(runner);
        return runner;
    }
    // Scenery drawn as a solid rectangle on a render layer.
    static engine::SceneObject* Scenery(const std::string& name, const std::string& layer, Vector2 at) {
        engine::SceneObject* node = engine::SceneObject::Create(name);
        node->SetLayer(std::string_view(layer));
        node->GetTransform().SetPosition({at.x, at.y, 0.0f});
        auto* sprite = node->AddComponent<engine::SpriteRenderer>();
        sprite->shapeMin = {-2.0f, -2.0f};
        sprite->shapeMax = {2.0f, 2.0f};
        return node;
    }
    std::uint32_t Mask() const { return camera->GetMainCamera()->cullingMask; }
    static std::uint32_t LayerBit(const std::string& name) {
        return engine::Layers::Mask(engine::Layers::NameToLayer(name));
    }
    static int Lent() { return engine::RenderTexture::TemporaryCountForTests(); }
    // The full-screen passes of this frame, in drawing order.
    static std::vector<const engine::DrawCommand*> Blits() {
        std::vector<const engine::DrawCommand*> out;
        for (const auto& c : engine::RenderPipeline::Instance().Frame().Commands()) {
            if (c.kind == engine::DrawCommand::Kind::BLIT) out.push_back(&c);
        }
        return out;
    }

    GameCamera* camera = nullptr;
    CameraBlit* blit = nullptr;
};

// --- the smoothing formulas ---

// The follow the formulas stand for: dx/dt = k (y(t) - x), the target y moving at constant speed from y0 to yt
// over t, integrated in fine fourth-order steps.
float IntegrateFollow(float x0, float y0, float yt, float t, float k) {
    const int steps = 4000;
    const double h = static_cast<double>(t) / steps;
    const auto target = [&](double s) { return y0 + (yt - y0) * s / t; };
    const auto slope = [&](double s, double x) { return k * (target(s) - x); };
    double x = x0;
    for (int i = 0; i < steps; ++i) {
        const double s = i * h;
        const double a = slope(s, x);
        const double b = slope(s + h / 2, x + h / 2 * a);
        const double c = slope(s + h / 2, x + h / 2 * b);
        const double d = slope(s + h, x + h * c);
        x += h / 6 * (a + 2 * b + 2 * c + d);
    }
    return static_cast<float>(x);
}

TEST(GameUtilitySmoothingTest, FormulasMatchTheirClosedFormsAndTheFollowTheyStandFor) {
    struct Case {
        float x0, y0, yt, t, k;
    };
    const Case cases[] = {
        {0, 0, 10, 1.0f / 30, 20},  // a camera step behind a runner
        {3, -2, 5, 0.25f, 5},       // a zoom-like rate over a long frame
        {-4, 1, 1, 0.5f, 20},       // a target standing still
        {10, 12, 8, 1e-3f, 20},     // a sliver of a step
        {1, 0, 100, 2.0f, 0.5f},    // slow follow of a fast target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x0 " << c.x0 << " y0 " << c.y0 << " yt " << c.yt << " t " << c.t);
        const double u = static_cast<double>(c.t) * c.k;
        const double e = std::exp(-u);
        const double closed = c.yt - (c.yt - c.y0) / u + (c.x0 - c.y0 + (c.yt - c.y0) / u) * e;
        const float scale = std::max({1.0f, std::fabs(c.x0), std::fabs(c.yt)});
        const float got = GameUtility::SmoothLerpConstantVelocity(c.x0, c.y0, c.yt, c.t, c.k);
        EXPECT_NEAR(got, closed, 2e-5f * scale);
        EXPECT_NEAR(got, IntegrateFollow(c.x0, c.y0, c.yt, c.t, c.k), 1e-4f * scale);
        EXPECT_NEAR(GameUtility::SmoothLerp(c.x0, c.y0, c.yt, c.t, c.k), (c.x0 - c.y0) * e + c.yt, 1e-5f * scale);
        EXPECT_NEAR(GameUtility::SmoothLerp(c.x0, c.yt, c.t, c.k), (c.x0 - c.yt) * e + c.yt, 1e-5f * scale);

        // The vector forms are the same formulas on both axes at once.
        const Vector2 x0{c.x0, -c.x0}, y0{c.y0, 2 * c.y0}, yt{c.yt, c.yt - 1};
        const Vector2 v = GameUtility::SmoothLerpConstantVelocity(x0, y0, yt, c.t, c.k);
        EXPECT_FLOAT_EQ(v.x, GameUtility::SmoothLerpConstantVelocity(x0.x, y0.x, yt.x, c.t, c.k));
        EXPECT_FLOAT_EQ(v.y, GameUtility::SmoothLerpConstantVelocity(x0.y, y0.y, yt.y, c.t, c.k));
        const Vector2 w = GameUtility::SmoothLerp(x0, y0, yt, c.t, c.k);
        EXPECT_FLOAT_EQ(w.y, GameUtility::SmoothLerp(x0.y, y0.y, yt.y, c.t, c.k));
        const Vector2 z = GameUtility::SmoothLerp(x0, yt, c.t, c.k);
        EXPECT_FLOAT_EQ(z.x, GameUtility::SmoothLerp(x0.x, yt.x, c.t, c.k));
    }
}

TEST(GameUtilitySmoothingTest, NoTimeLeavesTheValueWhereItIs) {
    // The limit of t·k -> 0, not a division by zero; shorter and shorter times approach it smoothly.
    EXPECT_EQ(GameUtility::SmoothLerpConstantVelocity(3.0f, -2.0f, 7.0f, 0.0f, 20.0f), 3.0f);
    EXPECT_EQ(GameUtility::SmoothLerpConstantVelocity(3.0f, -2.0f, 7.0f, 0.5f, 0.0f), 3.0f);
    EXPECT_EQ(GameUtility::SmoothLerpConstantVelocity(Vector2(1, 2), Vector2(5, 5), Vector2(9, 9), 0.0f, 20.0f),
              Vector2(1, 2));
    for (float t : {1e-3f, 1e-5f, 1e-8f}) {
        const float near = GameUtility::SmoothLerpConstantVelocity(3.0f, -2.0f, 7.0f, t, 20.0f);
        EXPECT_TRUE(std::isfinite(near));
        EXPECT_NEAR(near, 3.0f, 200.0f * t) << t;
    }
    EXPECT_EQ(GameUtility::SmoothLerp(3.0f, -2.0f, 7.0f, 0.0f, 20.0f), 12.0f) << "the lag kept, on the new target";
    EXPECT_EQ(GameUtility::SmoothLerp(3.0f, 7.0f, 0.0f, 5.0f), 3.0f);
}

// --- framing ---

TEST_F(GameCameraTest, FramingsAreAcceptedByTheirRulesAndSetLeadHeightZoomAndLength) {
    GameTestPeer::SetPlayerStartPosition(*game, {7.0f, 0.0f});
    constexpr float NONE = 0.0f;
    struct Case {
        CameraState from;
        int requested;
        float extra;
        bool accepted;
        Vector2 offset;
        float lockY;
        float zoom;
        float time;  // 0: lasts until something else is asked for
    };
    using S = CameraState;
    const Case cases[] = {
        {S::Normal, 0 /* Menu */, 1, true, {0, 0}, 4.5f, 0.35f, NONE},
        {S::Dash, 1 /* MenuEnd */, 1, true, {0, 0}, 5, 0.35f, 1},
        {S::Suprise, 2 /* Normal */, 1, true, {4, 0.8f}, 5, 1, NONE},
        {S::Menu, 3 /* Dash */, 1, true, {6.5f, 0.8f}, 5, 1.2f, NONE},
        {S::SwipeDown, 4 /* Helicopter */, 1, true, {8, 0.8f}, 5, 1, NONE},
        {S::Normal, 5 /* Suprise */, 1, true, {4, 0.8f}, 5, 0.7f, 1},
        {S::Suprise, 5, 1, true, {4, 0.8f}, 5, 0.7f, 1},
        {S::Dash, 5, 1, false, {}, 0, 0, 0},
        {S::MenuEnd, 5, 1, false, {}, 0, 0, 0},
        {S::Normal, 6 /* SwipeDown */, 1.5f, true, {4, 0.8f}, 3.5f, 1, 0.2f},
        {S::Suprise, 6, 0, true, {4, 0.8f}, 5, 1, 0.2f},
        {S::SwipeDown, 6, 3, true, {4, 0.8f}, 2, 1, 0.2f},
        {S::Helicopter, 6, 1, false, {}, 0, 0, 0},
        {S::AirStrike, 6, 1, false, {}, 0, 0, 0},
        {S::Helicopter, 7 /* AirStrike */, 1, true, {6, 0.8f}, 5, 1.2f, NONE},
        {S::Normal, 8, 1, false, {}, 0, 0, 0},
        {S::Dash, -1, 1, false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(c.from) << " asking " << c.requested << " extra "
                                        << c.extra);
        camera->SetState(CameraState::Normal, 0.0f);
        camera->SetState(c.from, 0.0f);
        ASSERT_EQ(camera->GetState(), c.from);
        // Marks that a refused request must leave alone.
        camera->SetFollowTargetOffset({1, 2});
        camera->SetLockY(9, 30, 3);
        camera->SetTargetZoom(0.5f);
        camera->SetPosition({-3, -3});

        camera->SetState(static_cast<CameraState>(c.requested), c.extra);
        if (!c.accepted) {
            EXPECT_EQ(camera->GetState(), c.from);
            EXPECT_EQ(camera->GetFollowTargetOffset(), Vector2(1, 2));
            EXPECT_EQ(camera->GetLockY(), 9.0f);
            EXPECT_EQ(camera->GetTargetZoom(), 0.5f);
            continue;
        }
        EXPECT_EQ(static_cast<int>(camera->GetState()), c.requested);
        ExpectNear(camera->GetFollowTargetOffset(), c.offset, 1e-6f, "lead");
        EXPECT_TRUE(camera->IsLockY());
        EXPECT_FLOAT_EQ(camera->GetLockY(), c.lockY);
        EXPECT_FLOAT_EQ(camera->GetTargetZoom(), c.zoom);
        if (c.requested == 0) {
            // The menu jumps to the hero's start at its height, shown and handed to Game at once.
            EXPECT_EQ(camera->GetPosition(), Vector2(7, 4.5f));
            EXPECT_EQ(camera->GetDisplayPosition(), Vector2(7, 4.5f));
            EXPECT_EQ(camera->GetTargetPosition(), Vector2(7, 4.5f));
            EXPECT_FLOAT_EQ(game->GetScreenLeft(), 7 - 24.0f);
        } else {
            EXPECT_EQ(camera->GetPosition(), Vector2(-3, -3)) << "only the menu jumps";
        }
        if (c.time > 0.0f) {
            // Just short of its length it holds; at its length the run framing is back.
            camera->Run(c.time * 0.999f, false);
            EXPECT_EQ(static_cast<int>(camera->GetState()), c.requested);
            camera->Run(c.time * 0.002f, false);
            EXPECT_EQ(camera->GetState(), CameraState::Normal);
        } else if (c.requested <= 2) {
            camera->Run(10.0f, false);
            EXPECT_EQ(static_cast<int>(camera->GetState()), c.requested) << "not a timed framing";
        }
    }
}

TEST_F(GameCameraTest, MenuEndBlendsIntoTheRunFramingAndTimedFramingsFollowTheCamerasOwnClock) {
    camera->SetState(CameraState::MenuEnd, 1.0f);
    // Each step blends by the time spent before it.
    const struct {
        float dt;
        Vector2 offset;
        float zoom;
    } steps[] = {{0.5f, {0, 0}, 0.35f}, {0.25f, {2, 0.4f}, 0.675f}, {0.125f, {3, 0.6f}, 0.8375f}};
    for (const auto& s : steps) {
        camera->Run(s.dt, false);
        EXPECT_EQ(camera->GetState(), CameraState::MenuEnd);
        ExpectNear(camera->GetFollowTargetOffset(), s.offset, 1e-6f, "blended lead");
        EXPECT_FLOAT_EQ(camera->GetTargetZoom(), s.zoom);
    }
    camera->Run(0.125f, false);
    EXPECT_EQ(camera->GetState(), CameraState::Normal);
    EXPECT_EQ(camera->GetFollowTargetOffset(), Vector2(4, 0.8f));
    EXPECT_EQ(camera->GetTargetZoom(), 1.0f);

    // Twice as fast a camera ends a slam's dip in half the time.
    camera->SetTimeScale(2.0f);
    camera->SetState(CameraState::SwipeDown, 1.0f);
    camera->Run(0.0625f, false);
    EXPECT_EQ(camera->GetState(), CameraState::SwipeDown);
    camera->Run(0.0625f, false);
    EXPECT_EQ(camera->GetState(), CameraState::Normal);
}

TEST_F(GameCameraTest, ActionFramingsLastAsLongAsTheirAction) {
    auto* hero = Place(std::make_unique<DashingHero>(), {0, 0});
    GameTestPeer::SetPlayer(*game, hero);
    for (CameraState dash : {CameraState::Dash, CameraState::Helicopter}) {
        SCOPED_TRACE(static_cast<int>(dash));
        hero->SetDashing(true);
        camera->SetState(dash, 1.0f);
        for (int i = 0; i < 90; ++i) camera->Run(STEP, false);
        EXPECT_EQ(camera->GetState(), dash);
        hero->SetDashing(false);
        camera->Run(STEP, false);
        EXPECT_EQ(camera->GetState(), CameraState::Normal);
        EXPECT_EQ(camera->GetFollowTargetOffset(), Vector2(4, 0.8f));
    }

    GameTestPeer::SetInAirStrike(*game, true);
    camera->SetState(CameraState::AirStrike, 1.0f);
    for (int i = 0; i < 90; ++i) camera->Run(STEP, false);
    EXPECT_EQ(camera->GetState(), CameraState::AirStrike);
    GameTestPeer::SetInAirStrike(*game, false);
    camera->Run(STEP, false);
    EXPECT_EQ(camera->GetState(), CameraState::Normal);

    // Without a hero there is no dash to frame.
    GameTestPeer::SetPlayer(*game, nullptr);
    camera->SetState(CameraState::Dash, 1.0f);
    camera->Run(STEP, false);
    EXPECT_EQ(camera->GetState(), CameraState::Normal);
}

// --- height, zoom, shake ---

TEST_F(GameCameraTest, TheLockedHeightRisesOnlyAboveTheCapAndOnlyALittle) {
    LevelObject* target = Place(std::make_unique<LevelObject>(), {0, 0});
    struct Case {
        CameraState state;
        float extra;
        Vector2 offset;
        float zoom;
        float followY;
        float shownY;
    };
    using S = CameraState;
    const Case cases[] = {
        {S::Normal, 0, {0, 0}, 1, 0, 5},       {S::Normal, 0, {0, 0}, 1, 12, 5},
        {S::Normal, 0, {0, 0}, 1, 13.5f, 5},   {S::Normal, 0, {0, 0}, 1, 14, 5.5f},
        {S::Normal, 0, {0, 0}, 1, 15, 6.5f},   {S::Normal, 0, {0, 0}, 1, 20, 6.5f},
        {S::SwipeDown, 1.5f, {0, 0}, 1, 14, 4}, {S::Menu, 0, {0, 0}, 1, 40, 6},
        // The lead counts, widened by the zoom: 13.04 + 0.8 x 1.2 is 14.
        {S::Normal, 0, {4, 0.8f}, 1.2f, 13.04f, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at " << c.followY << " state " << static_cast<int>(c.state));
        camera->SetState(CameraState::Normal, 0.0f);
        camera->SetState(c.state, c.extra);
        camera->SetFollowTargetOffset(c.offset);
        GameCameraTestPeer::SetZoom(*camera, c.zoom);
        camera->SetFollowTarget(target);
        target->SetPosition({10, c.followY});
        camera->Run(STEP, true);
        EXPECT_NEAR(camera->GetTargetPosition().y, c.shownY, 1e-5f);
        EXPECT_NEAR(camera->GetTargetPosition().x, 10 + c.offset.x * c.zoom, 1e-5f);
        EXPECT_EQ(camera->GetPosition(), camera->GetTargetPosition()) << "a forced step lands on the target";
    }
    // Free, the camera goes as high as the target.
    camera->UnsetLockY();
    camera->SetFollowTargetOffset({0, 0});
    camera->Run(STEP, true);
    EXPECT_FLOAT_EQ(camera->GetTargetPosition().y, 13.04f);
}

TEST_F(GameCameraTest, ZoomApproachesItsTargetAtItsRateAndLandsOnIt) {
    camera->SetState(CameraState::Normal, 0.0f);
    GameCameraTestPeer::SetZoom(*camera, 1.0f);
    camera->SetTargetZoom(2.0f);
    EXPECT_EQ(camera->GetTargetZoom(), GameCamera::MAX_ZOOM) << "never wider than the widest view";

    float previous = camera->GetZoom();
    int steps = 0;
    while (camera->GetZoom() != GameCamera::MAX_ZOOM && steps < 200) {
        camera->Run(STEP, false);
        ++steps;
        const float expected = GameUtility::SmoothLerp(previous, GameCamera::MAX_ZOOM, STEP, 5.0f);
        if (camera->GetZoom() == GameCamera::MAX_ZOOM) {
            // The last step lands exactly, from within a hair of it.
            EXPECT_LE(std::fabs(expected - GameCamera::MAX_ZOOM), GameCamera::ZOOM_SNAP);
        } else {
            EXPECT_FLOAT_EQ(camera->GetZoom(), expected);
            EXPECT_GT(std::fabs(camera->GetZoom() - GameCamera::MAX_ZOOM), GameCamera::ZOOM_SNAP);
        }
        previous = camera->GetZoom();
    }
    EXPECT_EQ(camera->GetZoom(), GameCamera::MAX_ZOOM);
    EXPECT_GT(steps, 30) << "about two seconds at rate 5";

    // Shown between steps: the zoom smoothed over the share of the step, and the view sized by it.
    camera->SetTargetZoom(0.5f);
    camera->Run(STEP, false);
    camera->SyncPosition(0.5f);
    const float shown = GameUtility::SmoothLerp(GameCamera::MAX_ZOOM, 0.5f, STEP * 0.5f, 5.0f);
    EXPECT_FLOAT_EQ(camera->GetDisplayZoom(), shown);
    EXPECT_FLOAT_EQ(camera->GetMainCamera()->orthographicSize, 11.25f * shown);
    EXPECT_GT(camera->GetDisplayZoom(), camera->GetZoom()) << "half a step behind the step's zoom";
}

TEST_F(GameCameraTest, AShakeFadesOverItsTimeInRandomDirectionsAndASecondOneStartsAgain) {
    LevelObject* target = Place(std::make_unique<LevelObject>(), {0, 0});
    FollowAtRunFraming(target);
    const Vector2 still = camera->GetTargetPosition();
    const auto shakeSteps = [&](int steps) {
        std::vector<Vector2> moves;
        for (int i = 0; i < steps; ++i) {
            camera->Run(STEP, true);
            moves.push_back(camera->GetTargetPosition() - still);
        }
        return moves;
    };

    engine::Random::InitState(7);
    camera->Shake(1.0f, 0.5f);
    const std::vector<Vector2> moves = shakeSteps(20);
    std::set<float> directions;
    for (int i = 0; i < 20; ++i) {
        // Full strength at the start, half at the middle, gone once its time has run out.
        const float left = std::max(0.5f - i * STEP, 0.0f);
        EXPECT_NEAR(moves[i].Length(), left / 0.5f, 1e-4f) << "step " << i;
        if (left > 0) directions.insert(std::atan2(moves[i].x, moves[i].y));
    }
    EXPECT_NEAR(moves[0].Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(moves[15].Length(), 0.0f, 1e-6f);
    EXPECT_GE(directions.size(), 14u) << "a new direction every step";

    // The same seed shakes the same way.
    engine::Random::InitState(7);
    camera->Shake(1.0f, 0.5f);
    const std::vector<Vector2> again = shakeSteps(20);
    for (int i = 0; i < 20; ++i) ExpectNear(again[i], moves[i], 1e-6f, "replayed");

    // A second shake in the middle of the first restarts at full strength.
    camera->Shake(1.0f, 0.5f);
    shakeSteps(7);
    camera->Shake(2.0f, 0.25f);
    const std::vector<Vector2> restarted = shakeSteps(2);
    EXPECT_NEAR(restarted[0].Length(), 2.0f, 1e-5f);
    EXPECT_NEAR(restarted[1].Length(), 2.0f * (0.25f - STEP) / 0.25f, 1e-4f);
}

// --- the follow in real frames ---

TEST_F(GameCameraTest, TheShownPointFollowsARunnerAsTheExactFollowWouldAtEveryFrame) {
    // A runner at 8 units a second; the camera's point is the exact solution of following its lead point at
    // rate 20, whatever the frame's share of a step.
    Runner* runner = AddRunner({10, 0}, {8, 0});
    ResetClock();
    FollowAtRunFraming(runner);
    const float start = 10 + GameCamera::CAMERA_PLAYER_OFFSET_X;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame();
        const float t = frame / 60.0f;
        const float exact = IntegrateFollow(start, start, start + 8 * t, t, 20);
        EXPECT_NEAR(camera->GetDisplayPosition().x, exact, 2e-3f) << "frame " << frame;
        EXPECT_FLOAT_EQ(camera->GetDisplayPosition().y, GameCamera::CAMERA_LOCK_Y) << "the locked height";
    }
    // Behind the lead point by speed over rate once it has settled.
    EXPECT_NEAR(start + 8 - camera->GetDisplayPosition().x, 8.0f / 20, 1e-3f);
    const engine::Vector3 placed = engine::SceneObject::Find("GameCamera")->GetTransform().Position();
    EXPECT_FLOAT_EQ(placed.x, camera->GetDisplayPosition().x) << "the camera object is where it is shown";
}

TEST_F(GameCameraTest, TheUnusedFollowModesStillFollow) {
    LevelObject* target = Place(std::make_unique<LevelObject>(), {0, 0});
    FollowAtRunFraming(target);
    const Vector2 from = camera->GetPosition();

    // Moving towards the target at 20 units a second at most, shown as a blend of the last two points.
    GameCameraTestPeer::SetLerpMode(*camera, GameCamera::LERP_TOWARD);
    target->SetPosition({100, 0});
    camera->Run(0.1f, false);
    EXPECT_NEAR(camera->GetPosition().x - from.x, 2.0f, 1e-4f);
    camera->SyncPosition(0.5f);
    EXPECT_NEAR(camera->GetDisplayPosition().x, from.x + 1.0f, 1e-4f);

    // The plain exponential approach to a jumped target.
    GameCameraTestPeer::SetLerpMode(*camera, GameCamera::SMOOTH_LERP);
    const Vector2 p = camera->GetPosition();
    const Vector2 oldTarget = camera->GetTargetPosition();
    camera->Run(STEP, false);
    EXPECT_NEAR(camera->GetPosition().x, GameUtility::SmoothLerp(p.x, oldTarget.x, camera->GetTargetPosition().x, STEP, 20),
                1e-4f);
}

// --- the bounds handed to Game ---

TEST_F(GameCameraTest, BoundsAreTheWidestViewAroundTheShownPointOnEveryScreen) {
    struct Case {
        int width, height;
        float displayZoom;
        float halfH;
    };
    const Case cases[] = {{1920, 1080, 1, 11.25f}, {1280, 720, 0.35f, 11.25f}, {1024, 768, 1.2f, 15},
                          {2048, 1536, 0.7f, 15}, {1280, 1024, 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at zoom " << c.displayZoom);
        engine::Screen::SetResolution(c.width, c.height);
        camera->Init();
        EXPECT_FLOAT_EQ(camera->GetHalfScreenW(), 20);
        EXPECT_FLOAT_EQ(camera->GetHalfScreenH(), c.halfH);
        EXPECT_FLOAT_EQ(camera->GetMaxHalfScreenH(), c.halfH * 1.2f);
        camera->SetPosition({30, 6});
        camera->SetDisplayZoom(c.displayZoom);
        // Game sees the widest view whatever the zoom.
        EXPECT_FLOAT_EQ(game->GetScreenLeft(), 30 - 24);
        EXPECT_FLOAT_EQ(game->GetScreenRight(), 30 + 24);
        EXPECT_FLOAT_EQ(game->GetScreenTop(), 6 + c.halfH * 1.2f);
        EXPECT_FLOAT_EQ(game->GetScreenBottom(), 6 - c.halfH * 1.2f);
        // The camera's own edges follow the zoom; its top and bottom never come closer than at zoom 1.
        EXPECT_FLOAT_EQ(camera->GetLeftBound(), 30 - 20 * c.displayZoom);
        EXPECT_FLOAT_EQ(camera->GetRightBound(), 30 + 20 * c.displayZoom);
        EXPECT_FLOAT_EQ(camera->GetTopBound(), 6 + c.halfH * std::max(c.displayZoom, 1.0f));
        EXPECT_FLOAT_EQ(camera->GetBottomBound(), 6 - c.halfH * std::max(c.displayZoom, 1.0f));
        EXPECT_FLOAT_EQ(camera->GetMainCamera()->orthographicSize, c.halfH * c.displayZoom);
        const auto edge = [](const char* path) { return engine::SceneObject::Find(path)->GetTransform().Position(); };
        EXPECT_FLOAT_EQ(edge("GameCamera/RightBound").x, camera->GetRightBound());
        EXPECT_FLOAT_EQ(edge("GameCamera/LeftBound").x, camera->GetLeftBound());
    }
}

TEST_F(GameCameraTest, ResetAndTheMenuJumpAreShownAndHandedToGameAtOnce) {
    // The arrow that announces what comes hangs on the right edge and goes with the view.
    engine::SceneObject* arrow = engine::SceneObject::Create("Arrow");
    camera->AttachToRightBound(&arrow->GetTransform());
    arrow->GetTransform().SetLocalPosition({0, 0, 0});

    camera->SetPosition({50, 9});
    camera->Reset();
    EXPECT_EQ(camera->GetDisplayPosition(), Vector2(0, 4.5f)) << "the camera's place in the scene";
    EXPECT_FLOAT_EQ(game->GetScreenRight(), 24);
    EXPECT_FLOAT_EQ(game->GetScreenTop(), 4.5f + 13.5f);
    camera->SyncPosition(1.0f);
    EXPECT_EQ(camera->GetDisplayPosition(), Vector2(0, 4.5f)) << "and the next display shows it";

    GameTestPeer::SetPlayerStartPosition(*game, {-6, 0});
    camera->SetPosition({50, 9});
    camera->SetState(CameraState::Menu, 1.0f);
    EXPECT_EQ(camera->GetDisplayPosition(), Vector2(-6, 4.5f));
    EXPECT_FLOAT_EQ(game->GetScreenLeft(), -30);
    camera->SetDisplayZoom(0.5f);
    EXPECT_FLOAT_EQ(arrow->GetTransform().Position().x, -6 + 10);

    // A fixed target is never moved back.
    camera->FixTarget(true);
    camera->Reset();
    EXPECT_EQ(camera->GetDisplayPosition(), Vector2(-6, 4.5f));
}

TEST_F(GameCameraTest, NoTimeStepsAndAZeroRatioGiveFinitePlaces) {
    Runner* runner = AddRunner({3, 0}, {8, 0});
    camera->SetFollowTarget(runner);
    // As at start-up: a forced step of no time, then displays at ratio 0 before and after an unforced one.
    camera->Run(0.0f, true);
    camera->SyncPosition(0.0f);
    camera->Run(0.0f, false);
    camera->SyncPosition(0.0f);
    for (float value : {camera->GetDisplayPosition().x, camera->GetDisplayPosition().y, camera->GetDisplayZoom(),
                        game->GetScreenLeft(), game->GetScreenRight(), game->GetScreenTop(), game->GetScreenBottom()}) {
        EXPECT_TRUE(std::isfinite(value));
    }
    // A real step, then a display at its start: the point before the step.
    const Vector2 before = camera->GetPosition();
    runner->SetPosition({6, 0});
    camera->Run(STEP, false);
    camera->SyncPosition(0.0f);
    ExpectNear(camera->GetDisplayPosition(), before, 1e-5f, "ratio 0");
}

TEST_F(GameCameraTest, DuringAFramesStepsEveryoneSeesTheBoundsOfThePreviousFrame) {
    Runner* runner = AddRunner({0, 0}, {12, 0});
    ResetClock();
    FollowAtRunFraming(runner);
    SetFrameTime(0.1f);  // three steps a frame
    std::vector<float> afterFrames{game->GetScreenRight()};
    for (int frame = 0; frame < 8; ++frame) {
        runner->rightEdgesSeen.clear();
        Frame();
        ASSERT_EQ(runner->rightEdgesSeen.size(), 3u);
        for (float seen : runner->rightEdgesSeen) EXPECT_EQ(seen, afterFrames.back()) << "frame " << frame;
        afterFrames.push_back(game->GetScreenRight());
        EXPECT_GT(afterFrames.back(), afterFrames[afterFrames.size() - 2]) << "the view moves on every frame";
    }
}

// --- what the camera draws ---

TEST_F(GameCameraTest, TheCameraShowsItsBaseLayersAndTheCurrentEnvironmentsLayerOnly) {
    const Vector2 view = camera->GetDisplayPosition();
    Scenery("Ground", "Default", view);
    Scenery("JungleHill", "Jungle", view);
    Scenery("DesertDune", "Desert", view);
    const std::uint32_t base = camera->GetBaseCullingMask();
    EXPECT_EQ(base & LayerBit("Jungle"), 0u);
    const auto drawn = [](const char* object) {
        return engine::RenderPipeline::Instance().Frame().FirstByObject(object) != nullptr;
    };

    camera->SetCameraEnvName("Jungle", true);
    Frame();
    EXPECT_EQ(Mask(), base | LayerBit("Jungle"));
    EXPECT_TRUE(drawn("Ground"));
    EXPECT_TRUE(drawn("JungleHill"));
    EXPECT_FALSE(drawn("DesertDune"));

    camera->SetCameraEnvName("Desert", false);
    Frame();
    EXPECT_EQ(Mask(), base | LayerBit("Desert"));
    EXPECT_FALSE(drawn("JungleHill"));
    EXPECT_TRUE(drawn("DesertDune"));

    // The same name again does not touch the mask unless forced.
    camera->GetMainCamera()->cullingMask = 0x5u;
    camera->SetCameraEnvName("Desert", false);
    EXPECT_EQ(Mask(), 0x5u);
    camera->SetCameraEnvName("Desert", true);
    EXPECT_EQ(Mask(), base | LayerBit("Desert"));

    camera->HideCamera();
    Frame();
    EXPECT_EQ(Mask(), 0u);
    EXPECT_FALSE(drawn("Ground"));
    EXPECT_FALSE(drawn("DesertDune"));
    camera->ShowCamera();
    Frame();
    EXPECT_TRUE(drawn("Ground"));
    EXPECT_TRUE(drawn("DesertDune"));

    // No environment: the base layers alone.
    camera->SetCameraEnvName("", false);
    EXPECT_EQ(Mask(), base);
}

// --- the frozen screen and the transition ---

TEST_F(GameCameraTest, FreezesNestAroundOneCaptureAndTheLastHolderBringsTheLiveCameraBack) {
    camera->SetCameraEnvName("Jungle", true);
    const std::uint32_t live = Mask();
    camera->StartFakeScreenMode();
    const auto frozen = blit->GetRenderTexture();
    ASSERT_TRUE(frozen);
    EXPECT_EQ(std::pair(frozen->Width(), frozen->Height()), std::pair(640, 360)) << "half the screen";
    camera->StartFakeScreenMode();
    EXPECT_EQ(blit->GetRenderTexture(), frozen) << "the second holder keeps the first capture";
    EXPECT_EQ(Lent(), 1);

    Frame();
    EXPECT_EQ(Mask(), 0u);
    const auto blits = Blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->texture.get(), frozen.get());
    EXPECT_FALSE(blits[0]->material) << "a plain copy";

    camera->EndFakeScreenMode();
    Frame();
    EXPECT_TRUE(blit->IsActive());
    EXPECT_EQ(Mask(), 0u) << "one holder still keeps it";
    camera->EndFakeScreenMode();
    Frame();
    EXPECT_FALSE(blit->IsActive());
    EXPECT_FALSE(blit->IsEnabled());
    EXPECT_EQ(Mask(), live);
    EXPECT_TRUE(Blits().empty());
    EXPECT_EQ(Lent(), 0);

    camera->EndFakeScreenMode();  // one end too many changes nothing
    EXPECT_EQ(Mask(), live);
    EXPECT_FALSE(blit->IsEnabled());
}

TEST_F(GameCameraTest, APauseDuringTheRestartsFreezeResumesIntoThatFreeze) {
    game->RestartGame(false);
    ASSERT_TRUE(harness.RunUntil([&] { return camera->IsFakeScreenMode(); }, 30));
    const auto restartPicture = blit->GetRenderTexture();
    Game::Pause();
    ASSERT_TRUE(harness.RunUntil([&] { return !game->IsRestarting(); }, 300));
    // The restart has ended its own freeze; the pause holds it on the same picture, over a camera drawing nothing.
    EXPECT_TRUE(camera->IsFakeScreenMode());
    EXPECT_EQ(blit->GetRenderTexture(), restartPicture);
    EXPECT_EQ(Mask(), 0u);
    EXPECT_EQ(Lent(), 1);
    Frame();
    EXPECT_EQ(Blits().size(), 1u);

    Game::Unpause();
    Frame();
    EXPECT_FALSE(camera->IsFakeScreenMode());
    EXPECT_FALSE(blit->IsEnabled());
    EXPECT_EQ(Mask(), camera->GetBaseCullingMask() | LayerBit(game->GetEnvironmentName()));
    EXPECT_EQ(Lent(), 0);

    // And the other way round: a restart asked for from the pause freezes under it and ends before the resume.
    Game::Pause();
    Frame();
    game->RestartGame(true);
    ASSERT_TRUE(harness.RunUntil([&] { return game->IsRestarting(); }, 30));
    ASSERT_TRUE(harness.RunUntil([&] { return !game->IsRestarting(); }, 300));
    Frame(3);
    EXPECT_TRUE(camera->IsFakeScreenMode());
    EXPECT_EQ(Lent(), 1);
    Game::Unpause();
    Frame();
    EXPECT_FALSE(camera->IsFakeScreenMode());
    EXPECT_EQ(Lent(), 0);
}

TEST_F(GameCameraTest, APauseDuringTheTransitionResumesIntoTheTransition) {
    camera->SetCameraEnvName("Jungle", true);
    Frame();
    // The environment change: the old scenery captured, the new one shown under it, the blit on.
    camera->ActivateBlitEnvTransition({12, 3});
    camera->SetCameraEnvName("Desert", false);
    camera->SetActiveCameraBlit(true);
    const auto oldScenery = blit->GetRenderTexture();
    camera->SetEnvironmentOverlayNormalizedTime(0.25f);
    Frame();
    ASSERT_EQ(Blits().size(), 1u);
    ASSERT_TRUE(Blits()[0]->material);
    EXPECT_EQ(Blits()[0]->material->GetEffect(), engine::Material::Effect::ENV_TRANSITION);
    EXPECT_FLOAT_EQ(Blits()[0]->material->GetFloat("_NormalizedTime"), 0.25f);
    const engine::Vector4 info = blit->GetTransitionMaterial()->GetVector("_DisplayInfo");
    const Vector2 at = camera->GetDisplayPosition();
    EXPECT_FLOAT_EQ(info[1], camera->GetMainCamera()->orthographicSize);
    EXPECT_FLOAT_EQ(info[0], info[1] * 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(info[2], 12 - at.x);
    EXPECT_FLOAT_EQ(info[3], 3 - at.y);
    EXPECT_EQ(Lent(), 1);

    Game::Pause();
    Frame();
    // Frozen on what was on screen: the new scenery with the old one drawn over it into the capture.
    EXPECT_EQ(blit->GetMode(), CameraBlit::FAKE_SCREEN);
    EXPECT_EQ(Mask(), 0u);
    EXPECT_EQ(Lent(), 2);
    const auto frozen = blit->GetRenderTexture();
    bool composed = false;
    for (const engine::DrawCommand* pass : Blits()) {
        composed |= pass->target == frozen->Id() && pass->texture.get() == oldScenery.get() && pass->material &&
                    pass->material->GetEffect() == engine::Material::Effect::ENV_TRANSITION;
    }
    EXPECT_TRUE(composed);
    camera->SetCameraEnvName("Desert", true);  // nothing the routine does shows the camera under the freeze
    Frame(5);
    EXPECT_EQ(Mask(), 0u);

    Game::Unpause();
    Frame();
    EXPECT_EQ(blit->GetMode(), CameraBlit::ENV_TRANSITION);
    EXPECT_TRUE(blit->IsActive());
    EXPECT_TRUE(blit->IsEnabled());
    EXPECT_EQ(blit->GetRenderTexture(), oldScenery);
    EXPECT_EQ(blit->GetStartPosition(), Vector2(12, 3));
    EXPECT_EQ(Mask(), camera->GetBaseCullingMask() | LayerBit("Desert"));
    EXPECT_EQ(Lent(), 1);

    camera->DeactivateBlit();
    camera->SetActiveCameraBlit(false);
    EXPECT_EQ(Lent(), 0);
    EXPECT_EQ(blit->GetTransitionMaterial()->GetFloat("_NormalizedTime"), 0.0f);
    EXPECT_EQ(blit->GetTransitionMaterial()->GetVector("_DisplayInfo"), (engine::Vector4{0, 0, 0, 0}));
}

TEST_F(GameCameraTest, ATransitionThatEndsOrStartsUnderAFreezeLeavesTheRightPictureOnResume) {
    // Its clock runs on real time, so the environment change can end its transition while the game is paused.
    camera->ActivateBlitEnvTransition({0, 0});
    camera->SetActiveCameraBlit(true);
    Game::Pause();
    Frame();
    camera->DeactivateBlit();
    camera->SetActiveCameraBlit(false);
    EXPECT_EQ(Lent(), 1) << "only the frozen picture is left";
    EXPECT_TRUE(blit->IsEnabled()) << "still frozen";
    Game::Unpause();
    Frame();
    EXPECT_FALSE(blit->IsActive());
    EXPECT_FALSE(blit->IsEnabled());
    EXPECT_EQ(Lent(), 0);

    // Started under the freeze, the transition opens from the frozen picture once the freeze ends.
    Game::Pause();
    Frame();
    const auto frozen = blit->GetRenderTexture();
    camera->ActivateBlitEnvTransition({5, 5});
    camera->SetActiveCameraBlit(true);
    EXPECT_EQ(blit->GetMode(), CameraBlit::FAKE_SCREEN);
    EXPECT_EQ(Lent(), 2);
    Frame();
    Game::Unpause();
    Frame();
    EXPECT_EQ(blit->GetMode(), CameraBlit::ENV_TRANSITION);
    EXPECT_TRUE(blit->IsEnabled());
    EXPECT_NE(blit->GetRenderTexture(), frozen) << "a copy of the frozen picture";
    EXPECT_EQ(Lent(), 1);
    camera->DeactivateBlit();
    EXPECT_EQ(Lent(), 0);
}

}  // namespace
}  // namespace gromble::test
