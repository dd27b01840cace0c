#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActorCourse.h"
#include "actors/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/World.h"
#include "progression/RunRecord.h"

namespace gromble::test {

// Enemies spawned from the game's own data onto a strip of ground around x0, with a hero of the tests' own who
// plays but takes no step of his own unless a test gives him one.
class EnemyCourseTest : public ActorCourseTest {
protected:
    explicit EnemyCourseTest(float x0) : ActorCourseTest(x0), courseX(x0) {}

    // A hero standing still at (x0 + x, y).
    Player* SpawnHero(float x, float y = 0.0f) {
        auto hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("TestHero"), heroDefinition.get(), heroDefinition->minDisplay,
                   heroDefinition->maxDisplay, {courseX + x, y}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        Player* raw = hero.get();
        owned.push_back(std::move(hero));
        GameTestPeer::SetPlayer(*game, raw);
        return raw;
    }
    template <class T>
    T* Spawn(const char* kind, float x, float y = 0.0f, const std::vector<std::string>* properties = nullptr) {
        LevelObject* spawned = ObjectSpawner::Instance()->SpawnLevelObject(kind, {courseX + x, y}, 0.0f, {1.0f, 1.0f}, 0,
                                                                           properties);
        auto* typed = dynamic_cast<T*>(spawned);
        EXPECT_NE(typed, nullptr) << kind << " did not spawn as its kind";
        return typed;
    }
    // Simulation steps of the actors given, as the run takes them.
    void Steps(std::vector<LevelObject*> actors, int count = 1) {
        for (int i = 0; i < count; ++i) {
            for (LevelObject* actor : actors) actor->Run(dt);
            world->Run();
            for (LevelObject* actor : actors) actor->PostRun(dt);
        }
    }
    static physics::CollisionInfo Touch(LevelObject& other, physics::Vector2 normal) {
        physics::CollisionInfo info;
        info.other = other.GetBody();
        info.normal = normal;
        return info;
    }
    static int Kills() { return RunRecord::Instance().Get(RecordElement::ENEMY_KILL); }
    // Effects showing: active scene roots of that name.
    static std::vector<engine::SceneObject*> Showing(const std::string& name) {
        std::vector<engine::SceneObject*> found;
        const engine::SceneManager& scenes = engine::SceneManager::Instance();
        for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
            for (std::size_t r = 0; r < scenes.SceneAt(s)->RootCount(); ++r) {
                engine::SceneObject* root = scenes.SceneAt(s)->Root(r);
                if (root->Name() == name && !root->IsBeingDestroyed() && root->ActiveSelf()) found.push_back(root);
            }
        }
        return found;
    }
    static int CountShowing(const std::string& name) { return static_cast<int>(Showing(name).size()); }
    // The case's actors leave: the hero at once, the spawned ones at the spawner's next pass.
    void Clear(Player* hero, std::vector<LevelObject*> spawned) {
        for (LevelObject* actor : spawned) actor->MarkUnspawn();
        if (hero != nullptr) hero->Unspawn();
        GameTestPeer::SetPlayer(*game, nullptr);
        Frame();
    }
    // Live objects of that name, marked or not.
    static int CountSpawned(const std::string& name) {
        int count = 0;
        ObjectSpawner* spawner = ObjectSpawner::Instance();
        for (auto* list : {&spawner->GetStaticLevelObjectList(), &spawner->GetDynamicLevelObjectList()}) {
            for (auto* node = list->First(); node != nullptr; node = node->Next()) {
                if (node->value->GetName() == name) ++count;
            }
        }
        return count;
    }

    const float courseX;
    std::vector<std::unique_ptr<LevelObject>> owned;
};

}  // namespace gromble::test
