#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActorCourse.h"
#include "actors/Player.h"
#include "core/GameFixture.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "physics/World.h"

namespace gromble::test {

// A course for the enemies and hazards that wait for the hero: the game's own definitions spawned on a strip of
// flat ground far from the level, a hero of the tests' own who stands where a case puts him (or is moved along
// at his run speed), and ledges and one-way lines laid where a case needs them.
class HazardCourseTest : public ActorCourseTest {
protected:
    static constexpr float X0 = 5000.0f;

    HazardCourseTest() : ActorCourseTest(X0) {}
    void SetUp() override {
        ActorCourseTest::SetUp();
        if (HasFatalFailure()) return;
        // One hero in the run, so that killing him is his death and not the next hero's turn.
        GameTestPeer::SetPlayerNameStack(*game, {"Commando"});
    }

    // A playing hero at (X0 + x, y), running at target speed but taking no step of his own.
    Player* SpawnHero(float x, float y = 0.0f, float targetSpeed = 10.0f) {
        auto hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("TestHero"), heroDefinition.get(), heroDefinition->minDisplay,
                   heroDefinition->maxDisplay, {X0 + x, y}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        hero->SetTargetSpeed(targetSpeed);
        Player* raw = hero.get();
        heroes.push_back(std::move(hero));
        GameTestPeer::SetPlayer(*game, raw);
        return raw;
    }
    template <class T>
    T* Spawn(const char* kind, float x, float y = 0.0f, std::vector<std::string> properties = {}) {
        LevelObject* spawned = ObjectSpawner::Instance()->SpawnLevelObject(kind, {X0 + x, y}, 0.0f, {1.0f, 1.0f}, 0,
                                                                           properties.empty() ? nullptr : &properties);
        auto* typed = dynamic_cast<T*>(spawned);
        EXPECT_NE(typed, nullptr) << kind << " did not spawn as its kind";
        return typed;
    }
    // Simulation steps of the actors given, as the run takes them.
    void Steps(const std::vector<LevelObject*>& actors, int count = 1) {
        for (int i = 0; i < count; ++i) {
            for (LevelObject* actor : actors) actor->Run(dt);
            world->Run();
            for (LevelObject* actor : actors) actor->PostRun(dt);
        }
    }
    // A step in which the hero runs on by his target speed (placed, not simulated).
    void RunHeroStep(Player& hero, const std::vector<LevelObject*>& actors) {
        const physics::Vector2 at = hero.GetPosition();
        hero.SetPosition({at.x + hero.GetTargetSpeed() * dt, at.y});
        Steps(actors);
    }
    static physics::CollisionInfo Touch(LevelObject& other, physics::Vector2 normal = {1.0f, 0.0f}) {
        physics::CollisionInfo info;
        info.other = other.GetBody();
        info.normal = normal;
        return info;
    }
    // A static box of the level's category, from (X0 + x0, y0) to (X0 + x1, y1).
    physics::Body* AddLedge(float x0, float x1, float y0, float y1) {
        physics::Shape* shape = world->GetShape();
        shape->SetupBox({x0, y0}, {x1, y1}, 0.0f);
        physics::Body* ledge = world->GetBody();
        ledge->Setup();
        ledge->AddShape(shape);
        ledge->Init({X0, 0.0f}, 0.0f, {1.0f, 1.0f});
        ledge->SetStatic(true);
        ledge->SetCategory(Game::ENVIRONMENT);
        ledge->SetMask(Game::PLAYER | Game::ENEMY | Game::OBSTACLE);
        world->AddBody(ledge);
        return ledge;
    }
    // The screen's edges as the camera would give them, with its right edge at X0 + right.
    void SetScreenRight(float right) { game->UpdateBound(X0 + right - 30.0f, X0 + right, 12.0f, -6.0f); }
    // The case's actors leave: the hero at once, the spawned ones at the spawner's next pass.
    void Clear(Player* hero, const std::vector<LevelObject*>& spawned) {
        for (LevelObject* actor : spawned) actor->MarkUnspawn();
        if (hero != nullptr) hero->Unspawn();
        GameTestPeer::SetPlayer(*game, nullptr);
        Frame();
    }

    std::vector<std::unique_ptr<Player>> heroes;
};

}  // namespace gromble::test
