// The hero's movement: run speed, jumps and their gating, platform passing, the slam and its impact, the dash,
// death, the revival without a ship, and the flat-ground search, on a small course of real bodies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "core/GameCamera.h"
#include "HeroDefinition.h"
#include "core/GameFixture.h"
#include "core/GameInputManager.h"
#include "core/GraphicProfiler.h"
#include "core/ObjectDef.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "physics/World.h"
#include "progression/RunRecord.h"

namespace gromble::test {
namespace {

using physics::Vector2;
using State = Player::State;
using Step = Player::ReincarnateStep;
using Gesture = GameInputManager::EGesture;
using Key = Game::KeyType;

// The course lies far to the right of the level the game scene lays, so that nothing of it is in the way.
constexpr float X0 = 2000.0f;
constexpr float PLATFORM_Y = 3.0f;

// A hero with values chosen for the course, who shows what the tests look at.
class TestHero : public Player {
public:
    State GetStateValue() const { return state; }
    float GroundTime() const { return groundTime; }
    bool OnGround() const { return groundContact; }
    int AirJumps() const { return curAirJump; }
    float JumpDelay() const { return jumpDelayTimer; }
    bool HasDust() const { return dustBurst.Get() != nullptr; }
    bool FellOut() const { return hasFallenOutOfScreen; }
    float Timer() const { return timer; }
    float Top() const { return topOffset; }
    float Left() const { return leftOffset; }
    float Right() const { return rightOffset; }
    void SetAirVelocity(Vector2 v) { airVelocity = v; }
    void SetWidth(float left, float right) {
        leftOffset = left;
        rightOffset = right;
    }
    void ForceSlam() { isFastFalling = true; }
    physics::Body* GetBody() const { return body; }
};

class PlayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        game->UnspawnPlayer();
        world = &GameTestPeer::World(*game);
        dt = world->GetTimeStep();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
        // The run's records count, as while a run is being recorded.
        Game::EnableRecord = true;

        // Solid ground from X0 - 20 to X0 + 40 with its top at 0, a hole, then ground again from X0 + 50 on; a
        // one-way platform over the first stretch; a ledge of flat ground higher up, with a slope beyond it.
        AddGround(X0 - 20.0f, X0 + 40.0f, 0.0f);
        AddGround(X0 + 50.0f, X0 + 120.0f, 0.0f);
        AddPlatform(X0 - 10.0f, X0 + 20.0f, PLATFORM_Y);
        definition = HeroDefinition();
        ASSERT_NE(definition, nullptr);
    }

    void TearDown() override {
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, savedEffects);
        Game::EnableRecord = savedRecord;
        GameTest::TearDown();
    }

    physics::Body* AddBody(physics::Shape* shape, Vector2 at, float degrees = 0.0f) {
        physics::Body* body = world->GetBody();
        body->Setup();
        body->AddShape(shape);
        body->Init(at, degrees * 0.017453292f, {1.0f, 1.0f});
        body->SetStatic(true);
        body->SetCategory(Game::ENVIRONMENT);
        body->SetMask(Game::PLAYER | Game::ENEMY | Game::PICKUP | Game::OBSTACLE);
        world->AddBody(body);
        return body;
    }
    void AddGround(float x0, float x1, float top, float degrees = 0.0f) {
        physics::Shape* shape = world->GetShape();
        const float half = (x1 - x0) * 0.5f;
        shape->SetupBox({-half, -10.0f}, {half, 0.0f}, 0.0f);
        AddBody(shape, {x0 + half, top}, degrees);
    }
    void AddPlatform(float x0, float x1, float y) {
        physics::Shape* shape = world->GetShape();
        const float half = (x1 - x0) * 0.5f;
        shape->SetupLine({-half, 0.0f}, {half, 0.0f}, true);
        AddBody(shape, {x0 + half, y});
    }

    // A hero standing at x (course coordinates) on the ground or the platform, settled and at full speed.
    TestHero* Spawn(float x, float y = 0.0f, bool settle = true) {
        auto hero = std::make_unique<TestHero>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("TestHero"), definition.get(), definition->minDisplay,
                   definition->maxDisplay, {X0 + x, y}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        TestHero* raw = hero.get();
        owned.push_back(std::move(hero));
        GameTestPeer::SetPlayer(*game, raw);
        if (settle) {
            raw->SetSpeed(raw->GetTargetSpeed());
            Steps(raw, 6);
        }
        return raw;
    }

    // One simulation step as the frame takes it: the hero's own step, the world's, then his reading of it.
    void Steps(TestHero* hero, int count = 1) {
        for (int i = 0; i < count; ++i) {
            hero->Run(dt);
            world->Run();
            hero->PostRun(dt);
        }
    }
    // Steps until the condition holds; false when it did not within the steps.
    template <class F>
    bool StepUntil(TestHero* hero, F condition, int maxSteps = 600) {
        for (int i = 0; i < maxSteps; ++i) {
            if (condition()) return true;
            Steps(hero);
        }
        return condition();
    }

    // This frame's gestures through the game's control pass: the hero's requests for his next step.
    void Control(std::vector<Gesture> gestures) {
        GameInputManager& input = GameTestPeer::InputManager(*game);
        game->ResetUserAction();
        input.ResetGestures();
        for (Gesture g : gestures) input.SetGesture(g, true);
        game->UpdatePlayerControl();
    }
    void Gesture1(TestHero* hero, Gesture g) {
        Control({g});
        Steps(hero);
    }

    // The slam impacts in the spawner's lists.
    static std::vector<LevelObject*> Impacts() {
        std::vector<LevelObject*> found;
        ObjectSpawner* spawner = ObjectSpawner::Instance();
        for (auto* list : {&spawner->GetStaticLevelObjectList(), &spawner->GetDynamicLevelObjectList()}) {
            for (auto* node = list->First(); node != nullptr; node = node->Next()) {
                if (node->value->GetName() == "Slamp_Impact") found.push_back(node->value);
            }
        }
        return found;
    }

    // The course's x of the hero.
    static float X(const Player* hero) { return hero->GetPosition().x - X0; }

    physics::World* world = nullptr;
    float dt = 0.0f;
    std::shared_ptr<ObjectDef> definition;
    bool savedRecord = Game::EnableRecord;
    int savedEffects = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL);
};

TEST_F(PlayerTest, TheHeroTakesHisValuesFromTheNamedPropertiesAndStartsRunning) {
    TestHero* hero = Spawn(0.0f, 0.0f, false);
    EXPECT_EQ(hero->GetStateValue(), State::MOVE);
    EXPECT_FLOAT_EQ(hero->GetTargetSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(hero->GetSpeed(), 0.0f);
    EXPECT_EQ(hero->GetBody()->GetCategory(), Game::PLAYER);
    EXPECT_EQ(hero->GetBody()->GetMask(), 893);
    EXPECT_FLOAT_EQ(hero->GetUserMass(), 1.0f);

    // From standing he reaches 20 in 0.4 s and runs at it.
    const int steps = static_cast<int>(std::lround(0.4f / dt));
    Steps(hero, steps - 1);
    EXPECT_LT(hero->GetSpeed(), 20.0f);
    Steps(hero);
    EXPECT_FLOAT_EQ(hero->GetSpeed(), 20.0f);
    Steps(hero, 3);
    EXPECT_EQ(hero->GetStateName(), "MOVE");
    EXPECT_NEAR(hero->GetBody()->GetVelocity().x, 20.0f, 1e-3f);

    // A lower target is approached from above at the same rate.
    hero->SetTargetSpeed(10.0f);
    Steps(hero, 5);
    EXPECT_NEAR(hero->GetSpeed(), 20.0f - 5.0f * 50.0f * dt, 1e-3f);
    Steps(hero, steps);
    EXPECT_FLOAT_EQ(hero->GetSpeed(), 10.0f);

    // Standing still is idling.
    hero->SetTargetSpeed(0.0f);
    Steps(hero, steps + 2);
    EXPECT_EQ(hero->GetStateValue(), State::IDLE);
}

TEST_F(PlayerTest, JumpsAreGatedByTheDelayTheAirJumpsAndTheLanding) {
    // Standing still on ground with nothing above, so that he jumps straight up and comes down where he was.
    TestHero* hero = Spawn(30.0f, 0.0f, false);
    hero->SetTargetSpeed(0.0f);
    Steps(hero, 6);
    ASSERT_EQ(hero->GetStateValue(), State::IDLE);
    const int doubleJumps = RunRecord::Instance().Get(RecordElement::DOUBLE_JUMP);

    // A ground jump rises to about its height; the next tap within 0.2 s is not even asked for.
    Gesture1(hero, Gesture::TAP);
    ASSERT_EQ(hero->GetStateValue(), State::JUMP);
    EXPECT_GT(hero->GetBody()->GetVelocity().y, 8.0f);
    EXPECT_GT(hero->JumpDelay(), 0.0f);
    Gesture1(hero, Gesture::TAP);
    EXPECT_EQ(hero->AirJumps(), 1) << "a tap within the jump delay is ignored";

    // After the delay the air jump is taken, once.
    Steps(hero, static_cast<int>(0.2f / dt) + 1);
    const float vyBefore = hero->GetBody()->GetVelocity().y;
    Gesture1(hero, Gesture::TAP);
    EXPECT_EQ(hero->AirJumps(), 0);
    EXPECT_GT(hero->GetBody()->GetVelocity().y, vyBefore);
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DOUBLE_JUMP), doubleJumps + 1);
    Steps(hero, static_cast<int>(0.2f / dt) + 1);
    const float vyNoJump = hero->GetBody()->GetVelocity().y;
    Gesture1(hero, Gesture::TAP);
    EXPECT_LT(hero->GetBody()->GetVelocity().y, vyNoJump + 0.01f) << "no air jump is left";
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DOUBLE_JUMP), doubleJumps + 1);

    // Landing refills the air jumps; a tap in the step in which he lands is lost.
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->OnGround(); }));
    Gesture1(hero, Gesture::TAP);
    EXPECT_EQ(hero->GetStateValue(), State::IDLE);
    EXPECT_EQ(hero->AirJumps(), 1);
    Gesture1(hero, Gesture::TAP);
    EXPECT_EQ(hero->GetStateValue(), State::JUMP) << "the next tap jumps";
}

TEST_F(PlayerTest, KeyLocksAndThePriorityOfGesturesDecideTheRequest) {
    struct Row {
        const char* what;
        int locked;
        std::vector<Gesture> gestures;
        bool fullGauge;
        State expected;
    } rows[] = {
        {"a tap jumps", 0, {Gesture::TAP}, false, State::JUMP},
        {"a locked jump key stops the tap", static_cast<int>(Key::JUMP), {Gesture::TAP}, false, State::IDLE},
        {"a swipe down before a tap: nothing on solid ground", 0, {Gesture::TAP, Gesture::SWIPE_DOWN}, false,
         State::IDLE},
        {"a locked down key lets the tap through", static_cast<int>(Key::DOWN), {Gesture::TAP, Gesture::SWIPE_DOWN},
         false, State::JUMP},
        {"a dash first, on a full gauge", 0, {Gesture::TAP, Gesture::SWIPE_RIGHT}, true, State::DASH},
        {"no dash on an empty gauge", 0, {Gesture::TAP, Gesture::SWIPE_RIGHT}, false, State::JUMP},
        {"a locked dash key", static_cast<int>(Key::DASH), {Gesture::SWIPE_RIGHT}, true, State::IDLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Standing on solid ground, beyond the platform.
        TestHero* hero = Spawn(30.0f, 0.0f, false);
        hero->SetTargetSpeed(0.0f);
        Steps(hero, 6);
        if (row.fullGauge) hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()));
        game->UnlockKeyMasks(static_cast<int>(Key::ALL));
        game->LockKeyMasks(row.locked);
        Control(row.gestures);
        Steps(hero);
        EXPECT_EQ(hero->GetStateValue(), row.expected);
        game->UnlockKeyMasks(static_cast<int>(Key::ALL));
        hero->Unspawn();
    }
}

TEST_F(PlayerTest, ASlamDropsThroughAPlatformOnlyAfterStandingOnItAMoment) {
    const int swipes = RunRecord::Instance().Get(RecordElement::SWIPE_DOWN);

    // Just landed on the platform: the slam starts, but he stays on it and lands at once.
    TestHero* early = Spawn(0.0f, PLATFORM_Y + 0.5f, false);
    early->SetSpeed(20.0f);
    ASSERT_TRUE(StepUntil(early, [&] { return early->OnGround(); }));
    Steps(early);
    ASSERT_LT(early->GroundTime(), 0.05f);
    Gesture1(early, Gesture::SWIPE_DOWN);
    EXPECT_EQ(early->GetStateValue(), State::JUMP);
    EXPECT_FALSE(early->IsIgnoringGround());
    Steps(early, 10);
    EXPECT_NEAR(early->GetPosition().y, PLATFORM_Y, 0.05f);
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::SWIPE_DOWN), swipes + 1);
    early->Unspawn();

    // Standing on it a while: the slam drops him through to the ground below, and the platform is solid again
    // once he has been in the air long enough.
    TestHero* hero = Spawn(-8.0f, PLATFORM_Y);
    ASSERT_NEAR(hero->GetPosition().y, PLATFORM_Y, 0.05f);
    ASSERT_GT(hero->GroundTime(), 0.05f);
    Gesture1(hero, Gesture::SWIPE_DOWN);
    EXPECT_TRUE(hero->IsFastFalling());
    EXPECT_LE(hero->GetBody()->GetVelocity().y, -25.0f);
    EXPECT_TRUE(hero->IsIgnoringGround());
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() != State::JUMP; }));
    EXPECT_NEAR(hero->GetPosition().y, 0.0f, 0.05f);
    EXPECT_FALSE(hero->IsIgnoringGround());

    // A swipe down on solid ground does nothing; a slam request during a slam is not even asked for.
    Gesture1(hero, Gesture::SWIPE_DOWN);
    EXPECT_EQ(hero->GetStateValue(), State::MOVE);
    EXPECT_FALSE(hero->IsFastFalling());
}

TEST_F(PlayerTest, AGroundJumpPassesUpThroughThePlatformAndLandsOnIt) {
    TestHero* hero = Spawn(-8.0f);
    Gesture1(hero, Gesture::TAP);
    EXPECT_TRUE(hero->IsIgnoringGround());
    // The flag clears after a short time in the air; he then lands on the platform.
    ASSERT_TRUE(StepUntil(hero, [&] { return !hero->IsIgnoringGround(); }));
    EXPECT_EQ(hero->GetStateValue(), State::JUMP);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() == State::MOVE; }));
    EXPECT_NEAR(hero->GetPosition().y, PLATFORM_Y, 0.05f);
}

TEST_F(PlayerTest, TheSlamImpactGrowsWithHowMuchFasterThanTheSlamHeLanded) {
    struct Row {
        float beyond;  // impact speed beyond the slam speed
        bool hard;
        float scale;
    } rows[] = {
        {0.0f, false, 0.0f}, {6.4f, false, 0.0f}, {6.5f, true, 1.0f}, {8.25f, true, 1.5f}, {10.0f, true, 2.0f},
        {14.0f, true, 2.0f},
    };
    float x = -18.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.beyond << " beyond the slam speed");
        TestHero* hero = Spawn(x += 5.0f, 1.0f, false);  // clear of the last impact
        hero->SetSpeed(20.0f);
        Steps(hero, 2);
        ASSERT_EQ(hero->GetStateValue(), State::JUMP);
        hero->ForceSlam();
        GameCamera* camera = game->GetGameCamera();
        ASSERT_NE(camera, nullptr);
        camera->SetState(CameraState::Normal, 1.0f);
        const std::vector<LevelObject*> before = Impacts();
        // The speed of his last step in the air decides; the landing step finds the ground.
        ASSERT_TRUE(StepUntil(hero, [&] {
            hero->SetAirVelocity({20.0f, -(25.0f + row.beyond)});
            return hero->OnGround();
        }));
        hero->SetAirVelocity({20.0f, -(25.0f + row.beyond)});
        Steps(hero);
        EXPECT_EQ(hero->GetStateValue(), State::MOVE);
        std::vector<LevelObject*> made;
        for (LevelObject* impact : Impacts()) {
            if (std::find(before.begin(), before.end(), impact) == before.end()) made.push_back(impact);
        }
        ASSERT_EQ(made.size(), row.hard ? 1u : 0u);
        EXPECT_EQ(camera->GetState() == CameraState::SwipeDown, row.hard);
        if (row.hard) {
            ASSERT_NE(made[0]->GetSceneNode(), nullptr);
            const engine::Vector3 scale = made[0]->GetSceneNode()->GetTransform().LocalScale();
            EXPECT_NEAR(made[0]->GetPosition().x, hero->GetPosition().x, 1.0f);
            EXPECT_NEAR(scale.x, row.scale, 1e-4f);
            EXPECT_NEAR(scale.y, row.scale, 1e-4f);
        } else {
            EXPECT_TRUE(hero->HasDust()) << "a soft slam raises dust";
        }
        hero->Unspawn();
        Frame();  // the impacts go
    }
}

TEST_F(PlayerTest, ALongFallRaisesDustAndAShortHopDoesNot) {
    TestHero* hop = Spawn(-15.0f, 0.3f, false);
    Steps(hop, 1);
    ASSERT_TRUE(StepUntil(hop, [&] { return hop->GetStateValue() != State::JUMP; }));
    EXPECT_FALSE(hop->HasDust());
    hop->Unspawn();

    TestHero* fall = Spawn(25.0f, 3.0f, false);
    ASSERT_TRUE(StepUntil(fall, [&] { return fall->GetStateValue() == State::JUMP; }));
    ASSERT_TRUE(StepUntil(fall, [&] { return fall->GetStateValue() != State::JUMP; }));
    EXPECT_TRUE(fall->HasDust());
}

TEST_F(PlayerTest, WalkingOffAnEdgeIsAFallCountedAsASwipeDown) {
    TestHero* hero = Spawn(37.0f);
    const int swipes = RunRecord::Instance().Get(RecordElement::SWIPE_DOWN);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() == State::JUMP; }));
    EXPECT_GT(X(hero), 39.0f);
    EXPECT_FALSE(hero->IsFastFalling());
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::SWIPE_DOWN), swipes + 1);
}

TEST_F(PlayerTest, ADashLastsItsDistanceOverItsSpeedAndIsSteeredWithinItsLimits) {
    TestHero* hero = Spawn(-15.0f);
    hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()));
    ASSERT_TRUE(hero->CanActiveDash());
    const int dashes = RunRecord::Instance().Get(RecordElement::DASH);
    Gesture1(hero, Gesture::SWIPE_RIGHT);
    ASSERT_EQ(hero->GetStateValue(), State::DASH);
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DASH), dashes + 1);
    EXPECT_TRUE(hero->IsInvincible());
    EXPECT_FLOAT_EQ(hero->GetBody()->GetVelocity().x, 40.0f);
    EXPECT_TRUE(hero->GetBody()->IsSensor());
    EXPECT_EQ(game->GetGameCamera()->GetState(), CameraState::Dash);

    // He dashes 30 / 40 = 0.75 s, in steps of the world's length counted in single precision.
    float energy = static_cast<float>(hero->GetDashValueMax());
    const float drop = energy / 0.75f;
    int expectedSteps = 1;  // the step that started it spent some already
    energy -= drop * dt;
    while (energy > 0.0f) {
        energy -= drop * dt;
        ++expectedSteps;
    }

    // Steering down at the floor turns him up: he dips at most one step below the ground's height.
    int steps = 1;
    float lowest = hero->GetPosition().y;
    while (hero->GetStateValue() == State::DASH && steps < 1000) {
        hero->SetDashDir(steps < 10 ? -1 : 1);
        Steps(hero);
        lowest = std::min(lowest, hero->GetPosition().y);
        ++steps;
    }
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_GE(lowest, -15.0f * dt - 1e-3f);
    EXPECT_GT(hero->GetPosition().y, 5.0f) << "steered up for the rest of it";

    // High in the air when the energy runs out: a fall with the air jumps back and his own speed.
    EXPECT_EQ(hero->GetStateValue(), State::JUMP);
    EXPECT_EQ(hero->AirJumps(), 1);
    EXPECT_FLOAT_EQ(hero->GetBody()->GetVelocity().x, 20.0f);
    EXPECT_FALSE(hero->GetBody()->IsSensor());
    EXPECT_FLOAT_EQ(hero->GetBody()->GetGravityScale(), 1.0f);
    EXPECT_EQ(hero->GetDashTime(), 0.0f);
}

TEST_F(PlayerTest, ADashAtTheTopOfTheScreenStaysLevelEvenWhenSteeredDown) {
    const float top = game->GetScreenTop();
    TestHero* hero = Spawn(-15.0f, 0.0f, false);
    hero->SetPosition({X0 - 15.0f, top - hero->Top() + 0.5f});
    Steps(hero);
    hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()));
    Gesture1(hero, Gesture::SWIPE_RIGHT);
    ASSERT_EQ(hero->GetStateValue(), State::DASH);
    const float y = hero->GetPosition().y;
    for (int i = 0; i < 10; ++i) {
        hero->SetDashDir(-1);
        Steps(hero);
    }
    EXPECT_FLOAT_EQ(hero->GetPosition().y, y);
}

TEST_F(PlayerTest, ADashAtGroundHeightEndsRunningAndTheHelicopterDashHoldsTheGround) {
    TestHero* hero = Spawn(-15.0f);
    hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()));
    Gesture1(hero, Gesture::SWIPE_RIGHT);
    ASSERT_TRUE(StepUntil(hero, [&] { return !hero->IsDashing(); }));
    EXPECT_EQ(hero->GetStateValue(), State::MOVE);
    hero->Unspawn();

    // The helicopter holds him at the ground's height, from just above it, at its own speed.
    TestHero* carried = Spawn(-15.0f, 0.5f, false);
    Steps(carried, 2);
    carried->StartHelicopterDash(1.0f);
    EXPECT_EQ(carried->GetDashType(), 1);
    EXPECT_FLOAT_EQ(carried->GetBody()->GetVelocity().x, 170.0f);
    Steps(carried, 1);
    EXPECT_NEAR(carried->GetPosition().y, 0.0f, 1e-3f);
    Steps(carried, 10);
    EXPECT_NEAR(carried->GetPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(carried->GetStateValue(), State::DASH);
}

TEST_F(PlayerTest, ADeadHeroWaitsOnTheGroundThenTheRevivalRunsWithoutAShip) {
    TestHero* hero = Spawn(-15.0f, 3.5f, false);
    const int deaths = RunRecord::Instance().Get(RecordElement::DIE);
    Steps(hero, 2);
    ASSERT_TRUE(hero->Die());
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DIE), deaths + 1);
    EXPECT_TRUE(hero->Die());
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DIE), deaths + 1) << "a dead hero dies once";
    Steps(hero);
    EXPECT_EQ(hero->GetBody()->GetMask(), 1);

    // Dead in mid-air: the wait starts when he lands, and lasts 1 s.
    Steps(hero, 30);
    EXPECT_EQ(hero->GetStateValue(), State::DIE);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() == State::REINCARNATE; }));
    EXPECT_EQ(hero->GetReincarnateStep(), Step::UP);
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_EQ(hero->GetBody()->GetMask(), 8);

    // He floats up to the ship's height and waits for the decision.
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->ShouldCheckRevive(); }));
    EXPECT_NEAR(hero->GetPosition().y, game->GetScreenTop() - 15.0f, 1e-3f);
    Steps(hero, 20);
    EXPECT_TRUE(hero->ShouldCheckRevive()) << "waits while the answer is pending";

    // Revived: he flies 35 units at 14 a second, then drops where there is flat ground.
    hero->SetRevivableStatus(1);
    Steps(hero);
    EXPECT_EQ(hero->GetReincarnateStep(), Step::FLY);
    EXPECT_FLOAT_EQ(hero->GetDashPercentage(), 1.0f);
    const float from = X(hero);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() == State::JUMP; }));
    EXPECT_GE(X(hero) - from, 35.0f - 14.0f * dt * 2.0f);
    EXPECT_TRUE(hero->IsInvincible());
    EXPECT_NEAR(hero->GetInvincibleTime(), 3.0f, 2.0f * dt);
    EXPECT_FLOAT_EQ(hero->GetBody()->GetGravityScale(), 1.0f);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->IsRunning(); }));
}

TEST_F(PlayerTest, AHeroFallenIntoAHoleRevivesOnceOutOfSightOrIsCapturedWhenRefused) {
    TestHero* hero = Spawn(44.0f, 1.0f, false);
    hero->GetBody()->SetVelocity({0.0f, 0.0f});
    hero->SetSpeed(0.0f);
    hero->SetTargetSpeed(0.0f);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() == State::DIE; }));
    EXPECT_TRUE(hero->FellOut());
    EXPECT_LT(hero->GetPosition().y, -4.5f);
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->GetStateValue() == State::REINCARNATE; }));
    EXPECT_LT(hero->GetPosition().y + hero->Top(), game->GetScreenBottom());

    // Refused: he is taken away (by the revival ship when one came for him) and stays taken.
    ASSERT_TRUE(StepUntil(hero, [&] { return hero->ShouldCheckRevive(); }));
    hero->SetRevivableStatus(0);
    // The ship flies on the engine's frames, so frames run between his steps until it has got away with him.
    ASSERT_TRUE(StepUntil(hero, [&] {
        Frame();
        return hero->HasBeenCaptured();
    }));
    Steps(hero, 30);
    EXPECT_TRUE(hero->HasBeenCaptured());
}

TEST_F(PlayerTest, FlatGroundIsTenUnitsAtOneHeightUnderHisFeet) {
    // Ground with a step of 0.05 up, a slope, and a gap, beyond the course's second stretch.
    AddGround(X0 + 200.0f, X0 + 215.0f, 0.0f);
    AddGround(X0 + 215.0f, X0 + 230.0f, 0.05f);
    AddGround(X0 + 240.0f, X0 + 260.0f, 0.0f, 10.0f);
    AddGround(X0 + 280.0f, X0 + 285.0f, 0.0f);
    AddGround(X0 + 287.0f, X0 + 300.0f, 0.0f);
    TestHero* hero = Spawn(-15.0f);
    struct Row {
        const char* what;
        float x;
        bool flat;
    } rows[] = {
        {"flat ground", 60.0f, true},
        {"a step of less than 0.1 within reach", 210.0f, true},
        {"the edge of a hole ahead", 32.0f, false},
        {"over the hole", 45.0f, false},
        {"a slope", 245.0f, false},
        {"a gap ahead", 281.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        hero->SetPosition({X0 + row.x, 2.0f});
        EXPECT_EQ(hero->CheckGround(), row.flat);
    }
    hero->SetWidth(0.4f, 0.4f);
    hero->SetPosition({X0 + 60.0f, 2.0f});
    EXPECT_FALSE(hero->CheckGround()) << "no width to stand on";
    hero->SetWidth(0.4f, -0.4f);
    EXPECT_FALSE(hero->CheckGround());
}

}  // namespace
}  // namespace gromble::test
