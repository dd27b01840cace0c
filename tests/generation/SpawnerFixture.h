#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/CoreFixture.h"
#include "core/Game.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "support/GameSession.h"

// Reaches into the spawner for what only tests read: its pools in creation order, the pending queue, the
// sections waiting and the record pools.
struct ObjectSpawnerTestPeer {
    static const std::vector<std::unique_ptr<TemplatePool>>& TemplatePools(const ObjectSpawner& spawner) {
        return spawner.templatePools;
    }
    static std::vector<const ObjectSpawner::LevelObjectPreSpawnData*> Pending(const ObjectSpawner& spawner) {
        std::vector<const ObjectSpawner::LevelObjectPreSpawnData*> out;
        for (const auto& record : spawner.preSpawnDataList) out.push_back(record.get());
        return out;
    }
    static int SectionsWaiting(const ObjectSpawner& spawner) { return spawner.sectionSpawnList.Count(); }
    static std::size_t PendingUnspawn(const ObjectSpawner& spawner) { return spawner.pendingUnspawnLevelObjects.size(); }
    static int IdleRecords(const ObjectSpawner& spawner, LevelObject::PoolType kind) {
        const auto& pool = spawner.levelObjectPools[static_cast<std::size_t>(kind)];
        return pool ? pool->GetNumAvailable() : 0;
    }
    // Ground runs still to show, then those shown whole, each list in its order.
    static std::vector<GroundSpawner*> RunsToShow(const ObjectSpawner& spawner) { return Runs(spawner.groundSpawnList); }
    static std::vector<GroundSpawner*> RunsShown(const ObjectSpawner& spawner) { return Runs(spawner.groundUnspawnList); }
    static void SpawnGround(ObjectSpawner& spawner, float right) { spawner.SpawnGround(right); }
    static void UnspawnGround(ObjectSpawner& spawner) { spawner.UnspawnGround(); }
    static bool IsGroundPieceName(const ObjectSpawner& spawner, std::string_view name) {
        return spawner.specificGroundSpawnInfos.find(name) != spawner.specificGroundSpawnInfos.end();
    }

private:
    static std::vector<GroundSpawner*> Runs(const ObjectSpawner::GroundRunList& list) {
        std::vector<GroundSpawner*> runs;
        for (auto* node = list.First(); node != nullptr; node = node->Next()) runs.push_back(node->value.get());
        return runs;
    }
};

namespace gromble::test {

// Routines of a test run on this.
class RoutineDriver : public engine::Behaviour {};

// The game scene built over the game's data (Game and the spawner awake, nothing initialised and no frame of the
// run cycle), with fixture assets put in memory over it. The spawner is driven by hand: the test sets the
// screen bounds through Game and calls Run, as the frame would.
class SpawnerTest : public CoreFixture {
protected:
    void SetUp() override {
        game = session.Build();
        ASSERT_NE(game, nullptr) << "the game scene did not build";
        spawner = ObjectSpawner::Instance();
        ASSERT_NE(spawner, nullptr);
        driver = engine::SceneObject::Create("Driver")->AddComponent<RoutineDriver>();
    }

    void Put(std::string_view path, std::string_view json) {
        ASSERT_TRUE(harness.Resources().Put(std::string(path) + ".json", std::string(json)));
    }
    static int Loads() { return engine::Resources::GetStats().loads; }

    // A screen 40 units wide whose left edge is at left, from height bottom up.
    void SetScreen(float left, float bottom = -6.75f) { game->UpdateBound(left, left + 40.0f, bottom + 22.5f, bottom); }

    std::vector<std::string> PendingNames() const {
        std::vector<std::string> names;
        for (const auto* record : ObjectSpawnerTestPeer::Pending(*spawner)) names.push_back(record->name);
        return names;
    }
    static std::vector<std::string> Names(const ObjectSpawner::LevelObjectList& list) {
        std::vector<std::string> names;
        for (auto* node = list.First(); node != nullptr; node = node->Next()) names.push_back(node->value->GetName());
        return names;
    }
    std::vector<std::string> Live() const {
        std::vector<std::string> names = Names(spawner->GetStaticLevelObjectList());
        for (const std::string& name : Names(spawner->GetDynamicLevelObjectList())) names.push_back(name);
        return names;
    }

    GameSession session{harness};
    Game* game = nullptr;
    ObjectSpawner* spawner = nullptr;
    RoutineDriver* driver = nullptr;
};

}  // namespace gromble::test
