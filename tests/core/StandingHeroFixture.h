#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GraphicProfiler.h"
#include "engine/scene/EventLog.h"
#include "generation/ObjectSpawner.h"
#include "progression/RunRecord.h"

namespace gromble::test {

// A started run whose hero has landed and runs, with effects on.
class RunningHeroTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
        if (!game->HasPlayer()) game->StartRun();
        Frame();
        ASSERT_TRUE(game->HasPlayer()) << "no hero in the run";
        // Let him land and reach his running speed first.
        Frame(60);
    }

    bool WaitUntil(const std::function<bool()>& done, int frames = 300) { return harness.RunUntil(done, frames); }

    template <class T>
    T* Spawn(const char* name, physics::Vector2 at) {
        LevelObject* object = ObjectSpawner::Instance()->SpawnLevelObject(name, at);
        auto* typed = dynamic_cast<T*>(object);
        EXPECT_NE(typed, nullptr) << name << " did not spawn as its kind";
        return typed;
    }

    // The live dynamic objects of a kind, in list order.
    template <class T>
    static std::vector<T*> Live() {
        std::vector<T*> out;
        for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node != nullptr;
             node = node->Next()) {
            if (auto* typed = dynamic_cast<T*>(node->value); typed != nullptr && !typed->NeedUnspawn()) {
                out.push_back(typed);
            }
        }
        return out;
    }
    // Live objects of that name, static or dynamic.
    static std::vector<LevelObject*> LiveNamed(const std::string& name) {
        std::vector<LevelObject*> out;
        ObjectSpawner* objects = ObjectSpawner::Instance();
        for (ObjectSpawner::LevelObjectList* list :
             {&objects->GetDynamicLevelObjectList(), &objects->GetStaticLevelObjectList()}) {
            for (auto* node = list->First(); node != nullptr; node = node->Next()) {
                if (node->value->GetName() == name && !node->value->NeedUnspawn()) out.push_back(node->value);
            }
        }
        return out;
    }

    // Collected or otherwise done with: marked, or already taken off the spawner's lists.
    static bool Gone(const LevelObject* object) {
        if (object->NeedUnspawn()) return true;
        ObjectSpawner* objects = ObjectSpawner::Instance();
        for (ObjectSpawner::LevelObjectList* list :
             {&objects->GetDynamicLevelObjectList(), &objects->GetStaticLevelObjectList()}) {
            for (auto* node = list->First(); node != nullptr; node = node->Next()) {
                if (node->value == object) return false;
            }
        }
        return true;
    }

    int Sounds(const std::string& name) {
        const std::vector<std::string> all = harness.Events().Details(engine::EventLog::SOUND);
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    static int Record(RecordElement element) { return RunRecord::Instance().Get(element); }

};

// The same run once the hero has stopped, so that what the test puts on him is the only thing he meets. Records
// count.
class StandingHeroTest : public RunningHeroTest {
protected:
    void SetUp() override {
        RunningHeroTest::SetUp();
        if (HasFatalFailure()) return;
        GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
        Frame(60);
        hero = game->GetPlayer();
        ASSERT_NE(hero, nullptr);
        wasRecording = Game::EnableRecord;
        Game::EnableRecord = true;
    }
    void TearDown() override { Game::EnableRecord = wasRecording; }

    Player* hero = nullptr;
    bool wasRecording = false;
};

}  // namespace gromble::test
