/*
 * Starts the spawner under four mixes of model quality, effects and environment and checks the
 * pools and cached data it ends up with, then boots the real game to see which scene its objects
 * join. The pool table drives the first test: its rows, filtered by the effects option, give the
 * expected names, folders, flags and sizes, index by index. The calls must come in order: the
 * options and the environment first, then Init, which makes empty pools, then DelayInit, which has
 * them filled over the following frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "SpawnerFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace gromble::test {
namespace {

// The pools the spawner makes at start-up, as the design lays them out, in order.
struct PoolRow {
    // Serves three ways: as the pool's name, as the key of its template entry, and as the name
    // counted among the parent's children after the warm-up.
    const char* name;
    // Objects the pool has created once its warm-up is done; right after Init the count is still
    // zero.
    int initial;
    // Compared with the pool's GetMaxSize. Rocket has 6 here although it warms up 35, so the limit
    // does not cap what the warm-up makes.
    int idleLimit;
    // True when the warmed objects hang under the "Environment" scene object, false when they hang
    // under the spawner's pool root.
    bool underEnvironment;
    char folder;  // 'O' the level objects' folder, 'M' the model-quality folder, 'T' the effects' folder
    bool variant;
    // Such a row is left out of the expected list when effects are off, so the rows after it move
    // up.
    bool effectsOnly;
};

// The order counts, because the test pairs pool i with the i-th row left after filtering. Four
// rows are for effects only, so 58 pools are expected with effects on and 54 with them off.
constexpr PoolRow POOLS[] = {
    {"Slamp_Impact", 2, -1, false, 'O', false, false},   {"Full_Explosion", 5, -1, false, 'O', false, false},
    {"Half_Explosion", 2, -1, false, 'O', false, false}, {"GroundLeft", 5, -1, true, 'O', true, false},
    {"GroundRight", 5, -1, true, 'O', true, false},      {"GroundFull", 5, -1, true, 'O', true, false},
    {"GroundMid", 15, -1, true, 'O', true, false},       {"GroundMid1_2", 15, -1, true, 'O', true, false},
    {"GroundMid2", 15, -1, true, 'O', true, false},      {"GroundMid3", 15, -1, true, 'O', true, false},
    {"PlatformLeft", 10, -1, true, 'O', true, false},    {"PlatformRight", 10, -1, true, 'O', true, false},
    {"PlatformFull", 10, -1, true, 'O', true, false},    {"PlatformMid", 15, -1, true, 'O', true, false},
    {"PlatformMid1_2", 15, -1, true, 'O', true, false},  {"PlatformMid2", 15, -1, true, 'O', true, false},
    {"PlatformMid3", 15, -1, true, 'O', true, false},    {"Bullet", 30, -1, false, 'O', true, false},
    {"BulletBlue", 15, -1, false, 'O', true, false},     {"KillBillShadow", 3, -1, false, 'O', true, false},
    {"ShieldWave", 5, -1, false, 'O', true, false},      {"LaserBeam", 1, -1, false, 'O', true, false},
    {"AirStrikeBomb", 5, -1, false, 'O', true, false},   {"Rocket", 35, 6, false, 'O', true, false},
    {"RollingLaser", 30, -1, true, 'M', true, false},    {"LaserSmall", 10, -1, true, 'M', true, false},
    {"LaserMedium", 10, -1, true, 'M', true, false},     {"LaserLarge", 10, -1, true, 'M', true, false},
    {"LongObstacle", 15, -1, true, 'M', true, false},    {"AlienDeath", 10, -1, false, 'T', false, false},
    {"BigAlienDeath", 5, -1, false, 'T', false, false},  {"StaticEnemy", 20, -1, false, 'M', false, false},
    {"StaticEnemy2", 10, -1, false, 'M', false, false},  {"BigStaticEnemy", 2, -1, false, 'M', false, false},
    {"HopperEnemy", 10, -1, false, 'M', false, false},   {"UFOExplosion", 1, -1, false, 'T', false, false},
    {"UFOPatrolEnemy", 1, -1, false, 'O', false, false}, {"Medal", 150, -1, false, 'O', true, false},
    {"BigMedal", 5, -1, false, 'O', true, false},        {"Barrel", 2, -1, false, 'O', true, false},
    {"Cage", 1, -1, false, 'O', true, false},            {"AlienDeathBlood", 2, -1, false, 'T', false, true},
    {"Medal_Collect", 10, -1, false, 'T', false, true},  {"Firework", 5, -1, false, 'T', false, true},
    {"Spaceship", 1, -1, false, 'T', false, false},      {"SpaceshipExplosion", 1, -1, false, 'T', false, false},
    {"Nozzle_Flash", 1, -1, false, 'T', false, false},   {"Nozzle_Flash_Robocop", 2, -1, false, 'T', false, false},
    {"Jedi_Dash_Orb", 1, -1, false, 'T', false, false},  {"Transform_FX", 1, -1, false, 'T', false, true},
    {"Flash", 1, -1, false, 'T', false, false},          {"Dash_FX", 2, -1, false, 'T', false, false},
    {"Shield_FX", 2, -1, false, 'T', false, false},      {"RightArrow", 20, -1, false, 'T', false, false},
    {"Ladder", 1, -1, false, 'T', false, false},         {"AirStrikeCaller", 2, -1, false, 'O', false, false},
    {"FrenzyBooster", 2, -1, false, 'O', false, false},  {"Teleporter", 1, -1, false, 'O', false, false},
};

// These names must have a definition and a real template after Init. RollingLaserBig,
// RollingLaserBigStatic and MovingEnemy are here without a pool row, while pooled effects such as
// AlienDeath are absent.
const char* const PRELOADED[] = {
    "Full_Explosion", "Half_Explosion", "Slamp_Impact", "GroundLeft", "GroundRight", "GroundFull", "GroundMid",
    "GroundMid1_2", "GroundMid2", "GroundMid3", "PlatformLeft", "PlatformRight", "PlatformFull", "PlatformMid",
    "PlatformMid1_2", "PlatformMid2", "PlatformMid3", "Bullet", "BulletBlue", "KillBillShadow", "ShieldWave",
    "LaserBeam", "AirStrikeBomb", "RollingLaser", "RollingLaserBig", "RollingLaserBigStatic", "Rocket", "LaserSmall",
    "LaserMedium", "LaserLarge", "LongObstacle", "StaticEnemy", "StaticEnemy2", "BigStaticEnemy", "MovingEnemy",
    "HopperEnemy", "UFOPatrolEnemy", "Medal", "BigMedal", "Barrel", "Cage",
};

// Unpooled effects, cached only with effects on.
const char* const UNPOOLED_EFFECTS[] = {
    "DestroyedParticles", "Laser_Hit_FX", "Laser_Hit_FX_Green", "Laser_Hit_FX_Blue", "PoisonGas_Red",
    "PoisonGas_Green", "PoisonGas_Blue", "Splash", "Dust_Burst", "Dust_Burst_Jump",
    "Splatter_1", "Splatter_2", "Splatter_3", "Splatter_4",
};

// Counts direct children whose name matches in full. A null parent gives 0, which still fails the
// pool test, since each row expects at least one object.
int CountChildren(const engine::SceneObject* parent, std::string_view name) {
    int count = 0;
    for (std::size_t i = 0; parent != nullptr && i < parent->ChildCount(); ++i) {
        if (parent->Child(i)->Name() == name) ++count;
    }
    return count;
}

// (model quality, effects, environment)
class ObjectSpawnerStartUpTest : public SpawnerTest,
                                 public ::testing::WithParamInterface<std::tuple<int, int, const char*>> {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        // Both options are set before the environment loads and before Init runs, because the
        // expected folders and the set of pools depend on them.
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, std::get<0>(GetParam()));
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, std::get<1>(GetParam()));
        spawner->LoadEnvironment(std::get<2>(GetParam()));
    }
    bool LowModel() const { return std::get<0>(GetParam()) == 0; }
    bool EffectsOn() const { return std::get<1>(GetParam()) == 1; }

    // 'M' depends on the quality: at 0 it gives the low-model folder, at 1 it falls through to the
    // default one, the same as 'O'. 'T' ignores the quality.
    std::string FolderOf(char code) const {
        if (code == 'T') return ObjectSpawner::GENERIC_TEMPLATE_FOLDER;
        if (code == 'M' && LowModel()) return ObjectSpawner::LOW_MODEL_TEMPLATE_FOLDER;
        return ObjectSpawner::DEFAULT_TEMPLATE_FOLDER;
    }
};

TEST_P(ObjectSpawnerStartUpTest, PoolsFollowTheTableAndWarmOneAFrameAfterTheGameStarts) {
    spawner->Init();

    // Row by row: name, folder, variant flag, idle limit, nothing made yet.
    std::vector<const PoolRow*> expected;
    // The pointers refer to the static table, so they stay valid for the second pass over the
    // pools at the end.
    for (const PoolRow& row : POOLS) {
        if (!row.effectsOnly || EffectsOn()) expected.push_back(&row);
    }
    const auto& pools = ObjectSpawnerTestPeer::TemplatePools(*spawner);
    // A mismatch has to stop the test here, because the loop below indexes expected by pool
    // number.
    ASSERT_EQ(pools.size(), expected.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const PoolRow& row = *expected[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pools[i]->GetName(), row.name);
        EXPECT_EQ(pools[i]->GetMaxSize(), row.idleLimit);
        EXPECT_EQ(pools[i]->GetNumCreated(), 0);
        auto entry = spawner->GetTemplateIfExists(row.name);
        ASSERT_TRUE(entry);
        // Looking a template up by name must lead to this very pool, not to a second one of the
        // same name.
        EXPECT_EQ(entry->pool, pools[i].get());
        // The rolling laser's definition is preloaded before its row and fixes the folder it comes from.
        const std::string folder = std::string(row.name) == "RollingLaser" ? ObjectSpawner::DEFAULT_TEMPLATE_FOLDER
                                                                          : FolderOf(row.folder);
        // At quality 0, LaserSmall is expected in the low-model folder while RollingLaser, also an
        // 'M' row, stays in the default one.
        EXPECT_EQ(entry->folder, folder);
        EXPECT_EQ(entry->hasEnvMapper, row.variant);
        EXPECT_NE(entry->templateAsset->Root().name, "Dummy") << "the data ships every pooled template";
    }
    for (const char* name : PRELOADED) {
        auto data = spawner->GetObjectIfExists(name);
        ASSERT_TRUE(data) << name;
        EXPECT_TRUE(data->definition) << name;
        EXPECT_NE(data->templateData->templateAsset->Root().name, "Dummy") << name;
    }
    for (const char* name : UNPOOLED_EFFECTS) {
        auto entry = spawner->GetTemplateIfExists(name);
        // With effects off the entry must be missing altogether, so the lookup may not load it on
        // demand.
        EXPECT_EQ(entry != nullptr, EffectsOn()) << name;
        if (entry) {
            EXPECT_NE(entry->templateAsset->Root().name, "Dummy") << name;
        }
    }

    // Warm-up: one pool a frame in creation order, the first in the frame it starts, each to its own size
    // under its own parent.
    spawner->DelayInit();
    for (std::size_t frame = 0; frame < pools.size(); ++frame) {
        for (std::size_t i = 0; i < pools.size(); ++i) {
            // Checked before the frame runs: at frame 0 pool 0 is already referenced through
            // DelayInit alone, and at frame 3 pools 0 to 3 are. A count of 1 also shows that no
            // pool is started twice.
            ASSERT_EQ(pools[i]->GetActiveRefCount(), i <= frame ? 1 : 0) << "frame " << frame << ", pool " << i;
        }
        harness.RunFrames(1);
    }
    const engine::SceneObject* environment = engine::SceneObject::Find("Environment");
    const engine::SceneObject* poolRoot = engine::SceneObject::Find(ObjectSpawner::POOL_ROOT_NAME);
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const PoolRow& row = *expected[i];
        // The created total and the children under the parent must both match the row, which
        // catches objects made under the wrong parent as well as too few or too many.
        EXPECT_EQ(pools[i]->GetNumCreated(), row.initial) << row.name;
        EXPECT_EQ(CountChildren(row.underEnvironment ? environment : poolRoot, row.name), row.initial) << row.name;
    }
}

// Both qualities are crossed with both effect settings; the environment varies alongside and not
// in full combination.
INSTANTIATE_TEST_SUITE_P(QualitiesEffectsAndEnvironments, ObjectSpawnerStartUpTest,
                         ::testing::Values(std::make_tuple(1, 1, "Jungle"), std::make_tuple(0, 1, "Desert"),
                                           std::make_tuple(1, 0, "Desert"), std::make_tuple(0, 0, "Mothership")));

}  // namespace
}  // namespace gromble::test

namespace gromble::test {
namespace {

// The real start-up, where the boot scene is the active one while the game scene loads beside it.
class ObjectSpawnerBootTest : public CoreFixture {
protected:
    // The harness is inherited, so it is built before this member takes it.
    GameSession session{harness};
};

TEST_F(ObjectSpawnerBootTest, WhatTheSpawnerMakesBelongsToTheGameScene) {
    ASSERT_NE(session.StartFromBoot(), nullptr);
    ObjectSpawner* spawner = ObjectSpawner::Instance();
    const engine::Scene* gameScene = spawner->Owner().GetScene();
    // Without this the test would prove nothing, since objects put into the active scene would
    // land in the right one by chance.
    ASSERT_NE(engine::SceneManager::Instance().ActiveScene(), gameScene) << "the boot scene is active";
    EXPECT_EQ(spawner->GetDefaultTemplatePoolRoot()->Owner().GetScene(), gameScene);
    // Dust_Burst has no pool, so this checks a freshly made object and not one already placed
    // under the pool root.
    engine::SceneObject* unpooled = spawner->SpawnSceneNode("Dust_Burst");
    ASSERT_NE(unpooled, nullptr);
    EXPECT_EQ(unpooled->GetScene(), gameScene);
    // The spawner may not reach the right scene by switching the active one and leaving it
    // switched.
    EXPECT_NE(engine::SceneManager::Instance().ActiveScene(), gameScene) << "and stays active";
}

}  // namespace
}  // namespace gromble::test
