#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyCourse.h"
#include "actors/Player.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "physics/World.h"

namespace gromble::test {

// The enemy course for the kinds that wait for the hero: a hero running at a target speed (placed along, not
// simulated), ledges laid where a case needs them, and a screen edge the case puts where it likes.
class HazardCourseTest : public EnemyCourseTest {
protected:
    static constexpr float X0 = 5000.0f;

    HazardCourseTest() : EnemyCourseTest(X0) {}
    void SetUp() override {
        EnemyCourseTest::SetUp();
        if (HasFatalFailure()) return;
        // One hero in the run, so that killing him is his death and not the next hero's turn.
        GameTestPeer::SetPlayerNameStack(*game, {"Commando"});
    }

    Player* SpawnRunner(float x, float y = 0.0f, float targetSpeed = 10.0f) {
        Player* hero = SpawnHero(x, y);
        hero->SetTargetSpeed(targetSpeed);
        return hero;
    }
    template <class T>
    T* SpawnWith(const char* kind, float x, float y, const std::vector<std::string>& properties) {
        return Spawn<T>(kind, x, y, properties.empty() ? nullptr : &properties);
    }
    // A step in which the hero runs on by his target speed.
    void RunHeroStep(Player& hero, const std::vector<LevelObject*>& actors) {
        const physics::Vector2 at = hero.GetPosition();
        hero.SetPosition({at.x + hero.GetTargetSpeed() * dt, at.y});
        Steps(actors);
    }
    static physics::CollisionInfo Touch(LevelObject& other) { return EnemyCourseTest::Touch(other, {1.0f, 0.0f}); }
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
    // The screen's edges as the camera gives them, its right edge at X0 + right, until the next frame.
    void SetScreenRight(float right) { game->UpdateBound(X0 + right - 30.0f, X0 + right, 12.0f, -6.0f); }
};

}  // namespace gromble::test
