#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/GameFixture.h"
#include "core/GraphicProfiler.h"
#include "core/ObjectDef.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "physics/World.h"

namespace gromble::test {

// A hero of the tests' own: a box body on the ground, run speed 20, one air jump.
inline std::shared_ptr<ObjectDef> HeroDefinition() {
    // Box feet last, as the heroes have them.
    const nlohmann::json document = {
        {"$type", "PlayerDef"},
        {"templatePath", "TestHero"},
        {"shapes", {{{"kind", "BOX"}, {"min", {-0.4, 0.0}}, {"max", {0.4, 1.8}}, {"radius", 0}}}},
        {"minDisplay", {-0.4, 0.0}},
        {"maxDisplay", {0.4, 1.8}},
        {"poolType", "COMMANDO"},
        {"hasEnvMapper", false},
        {"properties",
         {{{"key", "Speed"}, {"value", "20"}},
          {{"key", "JumpHeight"}, {"value", "4"}},
          {{"key", "AirJumpCount"}, {"value", "1"}},
          {{"key", "AirJumpHeight"}, {"value", "3"}},
          {{"key", "DashDistance"}, {"value", "30"}},
          {{"key", "DashSpeed"}, {"value", "40"}},
          {{"key", "JumpDownSpeed"}, {"value", "25"}},
          {{"key", "ShieldColor"}, {"value", "255,0,0"}},
          {{"key", "ShieldColor2"}, {"value", "0,0,255"}}}}};
    return ObjectDef::FromJson(document);
}

// Flat ground of the level's own category from x - halfWidth to x + halfWidth, its top at 0.
inline physics::Body* AddFlatGround(physics::World& world, float x, float halfWidth) {
    physics::Shape* shape = world.GetShape();
    shape->SetupBox({-halfWidth, -10.0f}, {halfWidth, 0.0f}, 0.0f);
    physics::Body* ground = world.GetBody();
    ground->Setup();
    ground->AddShape(shape);
    ground->Init({x, 0.0f}, 0.0f, {1.0f, 1.0f});
    ground->SetStatic(true);
    ground->SetCategory(Game::ENVIRONMENT);
    ground->SetMask(Game::PLAYER | Game::ENEMY | Game::OBSTACLE);
    world.AddBody(ground);
    return ground;
}

// A started game without its hero, on flat ground from x - 40 to x + 40 far from the level, with the run's
// records counting and the quality options given back afterwards.
class ActorCourseTest : public GameTest {
protected:
    explicit ActorCourseTest(float groundX) : groundX(groundX) {}
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        game->UnspawnPlayer();
        world = &GameTestPeer::World(*game);
        dt = world->GetTimeStep();
        savedEffects = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL);
        savedModel = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL);
        savedRecord = Game::EnableRecord;
        Game::EnableRecord = true;
        heroDefinition = HeroDefinition();
        AddFlatGround(*world, groundX, 40.0f);
    }
    void TearDown() override {
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, savedEffects);
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, savedModel);
        Game::EnableRecord = savedRecord;
        if (game != nullptr) GameTestPeer::SetPlayer(*game, nullptr);
        GameTest::TearDown();
    }

    float groundX = 0.0f;
    physics::World* world = nullptr;
    float dt = 0.0f;
    int savedEffects = 0;
    int savedModel = 0;
    bool savedRecord = false;
    std::shared_ptr<ObjectDef> heroDefinition;
};

}  // namespace gromble::test
