/*
 * Drives the spawner's cycle by hand: objects and sections are registered, wait in a queue, start
 * as the screen or the hero reaches them, and objects are retired behind the screen, on a mark or
 * by Reset. Tests place the screen with SetScreen or UpdateBound and call Run for one pass, so the
 * window results depend on bounds and not on time. Registration has an immediate form and a
 * routine form spread over frames, and two tests compare both because some names come out
 * differently. A test peer exposes the waiting queues and idle records, while Live gives the names
 * of what is spawned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SpawnerFixture.h"
#include "actors/Player.h"
#include "core/GameUtility.h"
#include "core/TemplatePoolObject.h"
#include "engine/platform/Random.h"
#include "generation/SectionDef.h"

namespace gromble::test {
namespace {

using physics::Vector2;
using Form = bool;  // true: the routine form
constexpr Form IMMEDIATE = false;
constexpr Form ROUTINE = true;

// A kind that moves: dynamic, and retired by the window unless it says otherwise.
class Mover : public LevelObject {
public:
    // Passing false makes an object that the window leaves alone, so that a test can retire it by
    // a mark or by Reset instead.
    explicit Mover(bool outOfBoundsRetires = true) : retires(outOfBoundsRetires) {}
    // The base reset comes first, or it could overwrite the two flags set here.
    void Reset() override {
        LevelObject::Reset();
        isStatic = false;
        shouldUnspawnOOB = retires;
    }
    // Takes another object with it when it goes, as a hero takes his laser beam.
    void Unspawn() override {
        LevelObject::Unspawn();
        // The companion is marked and not unspawned on the spot, so it leaves through the
        // spawner's own pass. With no companion set, Get gives null and nothing happens.
        if (LevelObject* other = companion.Get()) other->MarkUnspawn();
    }
    // Refers to the other object without owning it; the fixture's list owns both.
    engine::Ref<LevelObject> companion;

private:
    bool retires;
};

// Fixture with a box and a rocket of known size, plus helpers that register in either form or hand
// over an object built by the test.
class ObjectSpawnerWindowTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        // A box two units wide and two high, standing on its position.
        Put("LevelObjects/Box", R"({"$type": "ObjectDef", "templatePath": "Box", "hasEnvMapper": false,
                                    "minDisplay": [-1, 0], "maxDisplay": [1, 2]})");
        Put("LevelObjects/Templates/Box", R"({"$type": "Template", "root": {"name": "Box", "components": [
                                              {"type": "SpriteRenderer", "size": [2, 2]}]}})");
        // The rocket gets known bounds of one unit each way, so a test can compute its left bound
        // as x - 1.
        Put("LevelObjects/Rocket", R"({"$type": "ObjectDef", "templatePath": "Rocket", "poolType": "ROCKET",
                                       "minDisplay": [-1, -1], "maxDisplay": [1, 1]})");
        // The screen is 40 units wide, so this covers x from -20 to 20.
        SetScreen(-20);
    }

    void Register(Form form, std::string_view name, Vector2 at, float rotation = 0, Vector2 scale = {1, 1},
                  const std::vector<std::string>* properties = nullptr) {
        if (form == IMMEDIATE) {
            spawner->RegisterSpawnSync(name, at, rotation, scale, 0, properties);
        } else {
            // The routine can run on over later frames, so it is given its own copy of the
            // properties and not the caller's pointer. A null pointer becomes an empty optional.
            std::optional<std::vector<std::string>> copy;
            if (properties != nullptr) copy = *properties;
            driver->StartRoutine(spawner->RegisterSpawn(std::string(name), at, rotation, scale, 0, std::move(copy)));
            // Lets the routine get past its waits, so a caller can read the queue straight after
            // either form.
            harness.RunFrames(3);
        }
    }
    // Takes the object as a section holds it. The offset is added to its position, so (4, 1) with
    // offset (10, 0) is queued at (14, 1).
    void RegisterObject(Form form, SectionObjectDef object, Vector2 offset = {}) {
        if (form == IMMEDIATE) {
            spawner->RegisterSpawnSync(object, offset);
        } else {
            driver->StartRoutine(spawner->RegisterSpawn(std::move(object), offset));
            harness.RunFrames(3);
        }
    }
    static SectionObjectDef Object(std::string name, Vector2 at, std::vector<std::string> properties = {}) {
        SectionObjectDef object;
        object.name = std::move(name);
        object.position = at;
        object.properties = std::move(properties);
        return object;
    }

    // Builds an object without a definition. min and max are relative to at, so (0, 0) to (1, 1)
    // at (5, 0) covers x from 5 to 6. Further arguments go to the constructor, and Reset runs
    // before Init so that the starting flags are in place when the spawner takes the object over.
    template <class T = Mover, class... Args>
    T* Manage(Vector2 at, Vector2 min, Vector2 max, Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        object->Reset();
        object->Init(engine::SceneObject::Create("Mover"), nullptr, min, max, at, 0, {1, 1}, 0, nullptr);
        // The spawner gets a bare pointer while the fixture keeps ownership. Moving the unique_ptr
        // into owned leaves the object's address unchanged, so that pointer stays good.
        spawner->ManageLevelObject(object.get());
        owned.push_back(std::move(object));
        return static_cast<T*>(owned.back().get());
    }
    // Looks in both lists and compares addresses, so it can tell apart objects that share a name.
    bool Listed(const LevelObject* object) const {
        for (const auto* list : {&spawner->GetStaticLevelObjectList(), &spawner->GetDynamicLevelObjectList()}) {
            for (auto* node = list->First(); node != nullptr; node = node->Next()) {
                if (node->value == object) return true;
            }
        }
        return false;
    }

    // Holds the objects until the test is over, so a retired mover can still be asked for its
    // state.
    std::vector<std::unique_ptr<LevelObject>> owned;
};

// --- registration ---

TEST_F(ObjectSpawnerWindowTest, WorldBoundsAreTheDisplayBoxTurnedScaledAndMoved) {
    // The box spans (-1, 0) to (1, 2). A quarter turn takes a corner (x, y) to (-y, x), which
    // gives (-2, -1) to (0, 1).
    struct Row {
        const char* what;
        Vector2 at;
        float degrees;
        Vector2 scale;
        Vector2 min, max;
    };
    // Sine and cosine of 45 degrees. The corner (-1, 2) lands at x = h * (-1 - 2) = -3h and (1, 2)
    // at y = h * (1 + 2) = 3h, each then moved by 5.
    const float h = std::sqrt(0.5f);
    // The row that is scaled, then turned, pins the order: turning first and scaling x by 2
    // afterwards would give (-4, -1) to (0, 1). The mirrored row pins that min stays below max
    // under a negative scale.
    const Row rows[] = {
        {"moved", {10, 0}, 0, {1, 1}, {9, 0}, {11, 2}},
        {"scaled", {10, 0}, 0, {2, 0.5f}, {8, 0}, {12, 1}},
        {"mirrored", {0, 0}, 0, {-1, 1}, {-1, 0}, {1, 2}},
        {"a quarter turn, in degrees", {0, 0}, 90, {1, 1}, {-2, -1}, {0, 1}},
        {"scaled, then turned", {0, 0}, 90, {2, 1}, {-2, -2}, {0, 2}},
        {"an eighth of a turn", {5, 5}, 45, {1, 1}, {5 - 3 * h, 5 - h}, {5 + h, 5 + 3 * h}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with an empty queue, so the one pending record is its own.
        spawner->Reset();
        Register(IMMEDIATE, "Box", row.at, row.degrees, row.scale);
        const auto pending = ObjectSpawnerTestPeer::Pending(*spawner);
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_NEAR(pending[0]->minBound.x, row.min.x, 1e-4f);
        EXPECT_NEAR(pending[0]->minBound.y, row.min.y, 1e-4f);
        EXPECT_NEAR(pending[0]->maxBound.x, row.max.x, 1e-4f);
        EXPECT_NEAR(pending[0]->maxBound.y, row.max.y, 1e-4f);
        EXPECT_EQ(pending[0]->rotation, row.degrees) << "kept in degrees";
    }
}

// An early kind has 35 units taken off its left bound, which moves its spawn that much ahead. For
// the rocket at 100 this gives 100 - 1 - 35 = 64.
TEST_F(ObjectSpawnerWindowTest, RocketsAndRollingLasersSpawnEarlyUnderEitherName) {
    struct Row {
        const char* name;
        Form form;
        float left;  // the pending left bound, for an object placed at x = 100
    };
    // Read from the definition, so the expected values follow if the shipped wheel changes size.
    const float wheel = spawner->GetObject("RollingLaser")->minBound.x;  // the shipped wheel's display box
    const Row rows[] = {
        {"Rocket", IMMEDIATE, 100 - 1 - 35},
        {"Rocket", ROUTINE, 100 - 1 - 35},
        // A section's immediate form measures the name as written, which has no definition of its own.
        {"Wheel", IMMEDIATE, 100 - 35},
        {"Wheel", ROUTINE, 100 + wheel - 35},
        {"RollingLaser", IMMEDIATE, 100 + wheel - 35},
        {"Box", IMMEDIATE, 100 - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.form == ROUTINE ? ", routine" : ", immediate"));
        spawner->Reset();
        RegisterObject(row.form, Object(row.name, {100, 0}));
        const auto pending = ObjectSpawnerTestPeer::Pending(*spawner);
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_NEAR(pending[0]->minBound.x, row.left, 1e-4f);
    }

    // The rocket shows up once the right screen edge reaches 100 - 1 - 35 - 5.
    spawner->Reset();
    Register(IMMEDIATE, "Rocket", {100, 0});
    // The arguments are left, right, top and bottom. With the right edge at 58.99 the window
    // reaches 63.99, just short of the rocket's 64; at 59 it reaches 64 exactly, which already
    // counts.
    game->UpdateBound(18.99f, 58.99f, 15.75f, -6.75f);
    spawner->Run();
    EXPECT_TRUE(Live().empty());
    game->UpdateBound(19, 59, 15.75f, -6.75f);
    spawner->Run();
    EXPECT_EQ(Live(), std::vector<std::string>{"Rocket"});
}

// The left bounds are 9, 3, 9 and 6, which gives b, d, then a before c, because the tie at 9 keeps
// the order of registration.
TEST_F(ObjectSpawnerWindowTest, PendingSpawnsQueueByLeftBoundAndEqualBoundsKeepTheirOrder) {
    const std::vector<std::string> tags[] = {{"a"}, {"b"}, {"c"}, {"d"}};
    const float xs[] = {10, 4, 10, 7};
    for (int i = 0; i < 4; ++i) Register(IMMEDIATE, "Box", {xs[i], 0}, 0, {1, 1}, &tags[i]);
    std::vector<std::string> order;
    // The names are alike, so the tag carried in the properties tells the records apart.
    for (const auto* record : ObjectSpawnerTestPeer::Pending(*spawner)) order.push_back(record->properties.at(0));
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));

    // The window takes them from the front as it reaches them.
    SetScreen(-41);  // right edge -1: the box at 4 (left bound 3) is within the 5 ahead, the one at 7 not yet
    spawner->Run();
    EXPECT_EQ(Live(), std::vector<std::string>{"Box"});
    EXPECT_EQ(ObjectSpawnerTestPeer::Pending(*spawner).size(), 3u);
}

// The routine does its first 20 objects as soon as it starts, then 20 and 5 in the next two
// frames. The third frame shows that nothing is added once the section is done.
TEST_F(ObjectSpawnerWindowTest, TheRoutineFormRegistersTwentyObjectsAFrame) {
    auto section = std::make_shared<SectionDef>();
    section->name = "Long";
    section->width = 100;
    for (int i = 0; i < 45; ++i) section->objects.push_back(Object("Box", {static_cast<float>(i), 0}));
    spawner->GetObject("Box");  // cached: no frame waits for a load

    driver->StartRoutine(spawner->RegisterSpawn(section, {50, 0}, nullptr));
    EXPECT_EQ(ObjectSpawnerTestPeer::SectionsWaiting(*spawner), 1) << "the section is recorded at once";
    std::vector<std::size_t> perFrame{ObjectSpawnerTestPeer::Pending(*spawner).size()};
    for (int frame = 0; frame < 3; ++frame) {
        harness.RunFrames(1);
        perFrame.push_back(ObjectSpawnerTestPeer::Pending(*spawner).size());
    }
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{20, 40, 45, 45}));
    // The section's offset applies to its objects: the first, written at 0, heads the queue at 50.
    EXPECT_FLOAT_EQ(ObjectSpawnerTestPeer::Pending(*spawner).front()->position.x, 50);

    // A name not loaded yet holds its section's routine until its loads are done.
    spawner->Reset();
    auto later = std::make_shared<SectionDef>();
    later->objects = {Object("Crate", {0, 0}), Object("Box", {1, 0})};
    driver->StartRoutine(spawner->RegisterSpawn(later, {0, 0}, nullptr));
    // Box is loaded already, yet it waits too: no object of the section is queued before Crate's
    // load is done.
    EXPECT_TRUE(PendingNames().empty());
    // The limit keeps a stuck routine from hanging the test.
    ASSERT_TRUE(harness.RunUntil([&] { return PendingNames().size() == 2; }, 10));
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"Crate", "Box"}));
}

// Runs each row in both forms. A rewritten name drops the properties written for it, and an empty
// property list is recorded as having none.
TEST_F(ObjectSpawnerWindowTest, SectionObjectsTurnIntoWhatTheirNamesStandFor) {
    struct Row {
        const char* written;
        int decorations;
        std::vector<std::string> properties;
        std::set<std::string> immediate;  // any one of these, or none queued when empty
        std::set<std::string> routine;
        bool keepsProperties;
    };
    // Rock shows where the forms differ: the immediate one keeps the name, the routine one queues
    // LaserSmall. The two DestroyObstacle names vanish with decorations at 0, while GroundMid and
    // HighPlatformWhatever are dropped even with decorations on.
    const Row rows[] = {
        {"CageOrPowerUp", 1, {"x"}, {"Cage"}, {"Cage"}, false},
        {"DestroyObstacleSmall", 0, {}, {}, {}, false},
        {"DestroyObstacleSmall", 1, {"x"}, {"Crate", "Crate1"}, {"Crate", "Crate1"}, false},
        {"DestroyObstacleLarge", 0, {}, {}, {}, false},
        {"DestroyObstacleLarge", 1, {"x"}, {"Crate"}, {"Crate"}, false},
        {"StaticEnemy", 1, {"x"}, {"StaticEnemy", "StaticEnemy2"}, {"StaticEnemy", "StaticEnemy2"}, false},
        {"GroundMid", 1, {}, {}, {}, false},
        {"HighPlatformWhatever", 1, {"3"}, {}, {}, false},
        {"Box", 1, {"1", "2"}, {"Box"}, {"Box"}, true},
        {"Box", 1, {}, {"Box"}, {"Box"}, false},
        {"Rock", 1, {}, {"Rock"}, {"LaserSmall"}, false},
    };
    for (const Row& row : rows) {
        for (Form form : {IMMEDIATE, ROUTINE}) {
            SCOPED_TRACE(std::string(row.written) + " with decorations " + std::to_string(row.decorations) +
                         (form == ROUTINE ? ", routine" : ", immediate"));
            // Set before registering, because the name is replaced or dropped during registration
            // and not at the spawn.
            GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::DECORATION_LEVEL, row.decorations);
            spawner->Reset();
            RegisterObject(form, Object(row.written, {4, 1}, row.properties), {10, 0});
            const auto pending = ObjectSpawnerTestPeer::Pending(*spawner);
            const std::set<std::string>& expected = form == ROUTINE ? row.routine : row.immediate;
            if (expected.empty()) {
                EXPECT_TRUE(pending.empty());
                continue;
            }
            ASSERT_EQ(pending.size(), 1u);
            // Either member will do, because the picks are random; how evenly they fall is tested
            // separately.
            EXPECT_TRUE(expected.count(pending[0]->name)) << pending[0]->name;
            EXPECT_EQ(pending[0]->position, Vector2(14, 1));
            EXPECT_EQ(pending[0]->hasProperties, row.keepsProperties);
            if (row.keepsProperties) {
                EXPECT_EQ(pending[0]->properties, row.properties);
            }
        }
    }
}

TEST(GameUtilityPicks, EachWildcardDrawsEitherOfItsTwoKindsAtEvenOdds) {
    // A fixed seed makes the draws repeat from run to run, so the tolerance below cannot fail now
    // and then.
    engine::Random::InitState(7);
    for (auto pick : {&GameUtility::GetRandomDestroyableObstacle, &GameUtility::GetRandomStaticEnemy}) {
        std::map<std::string, int> seen;
        for (int i = 0; i < 400; ++i) ++seen[pick()];
        ASSERT_EQ(seen.size(), 2u);
        // For 400 even draws the standard deviation is sqrt(400 * 0.5 * 0.5) = 10, so 40 allows
        // four of them either way.
        for (const auto& [name, count] : seen) EXPECT_NEAR(count, 200, 40) << name;
    }
    // The counts alone would accept any two names, so one more draw of each kind is checked
    // against the names themselves.
    const std::string obstacle = GameUtility::GetRandomDestroyableObstacle();
    EXPECT_TRUE(obstacle == "Crate" || obstacle == "Crate1");
    const std::string enemy = GameUtility::GetRandomStaticEnemy();
    EXPECT_TRUE(enemy == "StaticEnemy" || enemy == "StaticEnemy2");
}

// --- the window ---

TEST_F(ObjectSpawnerWindowTest, ACageNeedsAWaitingHeroAndCagesOnWhenItReachesTheWindow) {
    // The rule looks at whether a next hero's node is set, so a bare scene object is enough.
    engine::SceneObject* waiting = engine::SceneObject::Create("NextHero");
    struct Row {
        const char* what;
        bool heroWaits;
        bool cagesOn;
        bool spawns;
    };
    for (const Row& row : {Row{"nobody waits", false, true, false}, Row{"cages off", true, false, false},
                           Row{"both", true, true, true}}) {
        SCOPED_TRACE(row.what);
        spawner->Reset();
        GameTestPeer::SetNextPlayerSceneNode(*game, row.heroWaits ? waiting : nullptr);
        spawner->SetEnableCage(row.cagesOn);
        // At x = 10 the cage lies inside the screen, so the very next Run decides on it.
        Register(IMMEDIATE, "Cage", {10, 0});
        spawner->Run();
        EXPECT_EQ(Live().size(), row.spawns ? 1u : 0u);
        EXPECT_TRUE(ObjectSpawnerTestPeer::Pending(*spawner).empty()) << "judged once, when it reaches the window";

        // A refused cage does not come back when the conditions change later.
        GameTestPeer::SetNextPlayerSceneNode(*game, waiting);
        spawner->SetEnableCage(true);
        spawner->Run();
        // A cage that did spawn must still be the single one, so the second pass may not add
        // another.
        EXPECT_EQ(Live().size(), row.spawns ? 1u : 0u);
    }
}

// The sections begin at 0, 10, 20 and 30 and the hero stands at 25, so three start in one pass and
// the fourth keeps waiting.
TEST_F(ObjectSpawnerWindowTest, SectionsStartOnlyWithAHeroAndAllThoseHePassedStartInOneFrame) {
    std::vector<std::string> started;
    std::vector<bool> cagesOnAtStart;
    for (int i = 0; i < 4; ++i) {
        SectionDef section;
        section.name = "S" + std::to_string(i);
        section.width = 10;
        // i is captured by value because the callback runs after the loop has moved on. The
        // vectors are captured by reference and outlive the Run calls that use them.
        spawner->RegisterSpawnSync(section, {i * 10.0f, 0}, [&, i] {
            started.push_back("S" + std::to_string(i));
            // Read before the switch changes below, so the entry for S2 shows that its start
            // turned cages on again after S1's callback had turned them off.
            cagesOnAtStart.push_back(spawner->IsCageEnabled());
            if (i == 1) spawner->SetEnableCage(false);  // an endless section that allows no cage
        });
    }
    spawner->SetEnableCage(false);
    spawner->Run();
    EXPECT_TRUE(started.empty()) << "no hero, no start";

    Player hero;
    hero.Reset();
    hero.Init(engine::SceneObject::Create("Hero"), nullptr, {}, {}, {25, 0}, 0, {1, 1}, 0, nullptr);
    GameTestPeer::SetPlayer(*game, &hero);
    spawner->Run();
    // The hero is a local object, so the game's pointer to him is cleared before he goes out of
    // scope.
    GameTestPeer::SetPlayer(*game, nullptr);
    EXPECT_EQ(started, (std::vector<std::string>{"S0", "S1", "S2"}));
    EXPECT_EQ(cagesOnAtStart, (std::vector<bool>{true, true, true})) << "every start lets cages in again";
    EXPECT_TRUE(spawner->IsCageEnabled());
    EXPECT_EQ(spawner->GetCurrentSectionName(), "S2");
    EXPECT_EQ(ObjectSpawnerTestPeer::SectionsWaiting(*spawner), 1);
}

// --- retirement ---

TEST_F(ObjectSpawnerWindowTest, StaticObjectsRetireFromTheFrontOnceWellBehindTheScreen) {
    // Right bounds 6, 10 and 16, registered out of order; the list keeps them by right bound.
    for (float x : {15.0f, 5.0f, 9.0f}) spawner->SpawnLevelObject("Box", {x, 0});
    // Read in the list's own order, which matters because retirement works from the front.
    std::vector<float> rights;
    for (auto* node = spawner->GetStaticLevelObjectList().First(); node != nullptr; node = node->Next()) {
        rights.push_back(node->value->GetMaxBound().x);
    }
    EXPECT_EQ(rights, (std::vector<float>{6, 10, 16}));

    SetScreen(20);  // 10 behind the left edge is x = 10: only a right bound below it goes
    spawner->Run();
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_FLOAT_EQ(spawner->GetStaticLevelObjectList().First()->value->GetMaxBound().x, 10);
    // The limit is now 16.01, just past the last right bound of 16, so both remaining boxes go in
    // one pass.
    SetScreen(26.01f);
    spawner->Run();
    EXPECT_TRUE(Live().empty());
}

TEST_F(ObjectSpawnerWindowTest, MovingObjectsRetireOutsideTheWindowUnlessTheyRetireThemselves) {
    // The screen spans 0 to 40 from -6.75 up: moving objects may go 10 beyond either side, none below.
    SetScreen(0);
    struct Row {
        const char* what;
        Vector2 at;  // the object's box is 1 wide and 1 high, from its position
        bool retires;
        bool leaves;
    };
    // Each limit is tried just past it and exactly on it, and touching still counts as inside. At
    // x = -11.01 the right bound is -10.01, beyond -10; at y = -7.75 the top is -6.75, level with
    // the screen's bottom.
    const Row rows[] = {
        {"left bound just past the right margin", {50.01f, 0}, true, true},
        {"left bound on the right margin", {50, 0}, true, false},
        {"right bound just past the left margin", {-11.01f, 0}, true, true},
        {"right bound on the left margin", {-11, 0}, true, false},
        {"top just under the screen", {20, -7.76f}, true, true},
        {"top on the screen's bottom", {20, -7.75f}, true, false},
        {"far away but retiring itself", {500, -100}, false, false},
    };
    std::vector<Mover*> movers;
    for (const Row& row : rows) movers.push_back(Manage(row.at, {0, 0}, {1, 1}, row.retires));
    spawner->Run();
    // All movers go through the same pass, so retiring one may not disturb the check of the others
    // in the list.
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(Listed(movers[i]), !rows[i].leaves) << rows[i].what;
}

// A mark retires nothing at once; it puts the object on a list that Run works through.
TEST_F(ObjectSpawnerWindowTest, MarkedObjectsLeaveInTheNextPassAndTakeWhatTheyMarkWithThem) {
    SetScreen(0);
    Mover* self = Manage({5, 0}, {0, 0}, {1, 1});
    Mover* hero = Manage({6, 0}, {0, 0}, {1, 1});
    Mover* beam = Manage({7, 0}, {0, 0}, {1, 1}, false);
    // The beam ignores the window, so its leaving can be put down to the hero.
    hero->companion = beam;

    // Marked twice, listed once for the pass; still listed until the pass runs.
    self->MarkUnspawn();
    self->MarkUnspawn();
    EXPECT_EQ(ObjectSpawnerTestPeer::PendingUnspawn(*spawner), 1u);
    EXPECT_TRUE(Listed(self));
    hero->MarkUnspawn();
    // The pass has to keep going until no marks are left, because unspawning the hero adds the
    // beam while the list is being worked through.
    spawner->Run();

    // The hero's own unspawn marked his beam: it went in the same pass, so nothing stays marked but listed.
    EXPECT_FALSE(Listed(self));
    EXPECT_FALSE(Listed(hero));
    EXPECT_FALSE(Listed(beam));
    // The mark stays set on a retired object.
    EXPECT_TRUE(beam->NeedUnspawn());
    EXPECT_EQ(beam->GetSceneNode(), nullptr);
    EXPECT_EQ(ObjectSpawnerTestPeer::PendingUnspawn(*spawner), 0u);
}

TEST_F(ObjectSpawnerWindowTest, ResetRetiresEverythingAndForgetsWhatWaits) {
    // With nothing registered it only empties the lists.
    spawner->Reset();
    EXPECT_TRUE(Live().empty());

    LevelObject* box = spawner->SpawnLevelObject("Box", {0, 0});
    engine::Ref<engine::SceneObject> boxNode = box->GetSceneNode();
    // This mover ignores the window, so it shows that Reset retires objects whatever that flag
    // says.
    Mover* mover = Manage({3, 0}, {0, 0}, {1, 1}, false);
    Register(IMMEDIATE, "Box", {500, 0});
    SectionDef section;
    section.name = "Later";
    spawner->RegisterSpawnSync(section, {400, 0}, nullptr);
    spawner->SetEnableCage(false);
    // The queued box and section do not count as live.
    ASSERT_EQ(Live().size(), 2u);

    spawner->Reset();
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(PendingNames().empty());
    EXPECT_EQ(ObjectSpawnerTestPeer::SectionsWaiting(*spawner), 0);
    EXPECT_EQ(mover->GetSceneNode(), nullptr) << "unspawned, not just unlisted";
    EXPECT_FALSE(spawner->IsCageEnabled()) << "the cage switch is kept";
    // A frame is run first so that the destruction of the scene object can take effect.
    harness.RunFrames(1);
    EXPECT_FALSE(boxNode) << "its scene object went with it";
}

// A retired record is kept for reuse at the same address, so a handle has to tell one use from the
// next and cannot go by the address alone.
TEST_F(ObjectSpawnerWindowTest, RetiredRecordsServeTheNextSpawnUnderANewHandle) {
    LevelObject* first = spawner->SpawnLevelObject("Box", {0, 0});
    engine::Ref<LevelObject> handle = first;
    first->MarkUnspawn();
    spawner->Run();
    EXPECT_FALSE(handle) << "a handle of the retired use reads as empty";
    EXPECT_EQ(ObjectSpawnerTestPeer::IdleRecords(*spawner, LevelObject::PoolType::LEVEL_OBJECT), 1);

    LevelObject* second = spawner->SpawnLevelObject("Box", {4, 0});
    EXPECT_EQ(second, first) << "the record is used again";
    // The old handle must not come back to life and point to the new box, though the address is
    // the same.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(second->NeedUnspawn()) << "and comes fresh";
    EXPECT_EQ(second->GetPosition(), Vector2(4, 0));
    EXPECT_EQ(ObjectSpawnerTestPeer::IdleRecords(*spawner, LevelObject::PoolType::LEVEL_OBJECT), 0);

    // A hero Game let go outside the lists comes back at the restart.
    Put("LevelObjects/Hero", R"({"$type": "ObjectDef", "templatePath": "Box", "poolType": "COMMANDO"})");
    Player* hero = spawner->SpawnPlayer("Hero", {0, 0});
    ASSERT_NE(hero, nullptr);
    spawner->Reset();
    // Being absent from the lists does not mean the hero is done with: Reset leaves his record
    // alone until he has been unspawned.
    EXPECT_EQ(ObjectSpawnerTestPeer::IdleRecords(*spawner, LevelObject::PoolType::COMMANDO), 0) << "still alive";
    // Called directly and not through a mark, so no pass has returned the record and the next
    // Reset has to collect it.
    hero->Unspawn();
    spawner->Reset();
    EXPECT_EQ(ObjectSpawnerTestPeer::IdleRecords(*spawner, LevelObject::PoolType::COMMANDO), 1);
}

// A section laid by hand, scrolled past: each object spawns as the window reaches it and retires well behind.
TEST_F(ObjectSpawnerWindowTest, AHandMadeSectionSpawnsAheadOfTheScreenAndRetiresBehindIt) {
    Put("Sections/Handmade", R"({"$type": "SectionDef", "width": 40, "objects": [
        {"name": "LaserSmall", "position": [8, 0], "scale": [1, 1], "rotation": 0, "layer": 0, "objectTag": "", "properties": []},
        {"name": "Medal", "position": [14, 2], "scale": [1, 1], "rotation": 0, "layer": 0, "objectTag": "", "properties": []},
        {"name": "Crate", "position": [20, 0], "scale": [1, 1], "rotation": 0, "layer": 0, "objectTag": "", "properties": []},
        {"name": "LaserLarge", "position": [30, 0], "scale": [1, 1], "rotation": 0, "layer": 0, "objectTag": "", "properties": []}]})");
    spawner->LoadEnvironment("Jungle");
    spawner->Init();
    spawner->DelayInit();
    // Pools warm up one a frame, so the number of frames is taken from the number of pools.
    harness.RunFrames(static_cast<int>(ObjectSpawnerTestPeer::TemplatePools(*spawner).size()));
    TemplatePool* medals = spawner->GetTemplateIfExists("Medal")->pool;
    // Taken after the warm-up, since the pool is empty until then.
    const int idleMedals = medals->GetAvailableObjects();

    auto section = SectionDef::Load("Handmade");
    ASSERT_TRUE(section);
    // The offset of 100 puts the four at 108, 114, 120 and 130, all beyond the right edge of 40 at
    // the start of the scroll.
    spawner->RegisterSpawnSync(*section, {100, 0}, nullptr);

    // Scroll a unit at a time and note the right edge at each spawn and the left edge at each retirement.
    std::map<std::string, float> spawnedAt, retiredAt;
    // Names from the previous step; comparing them with the current ones shows what appeared and
    // what went. Names work as keys because the section holds each kind once.
    std::set<std::string> live;
    // Whole steps stay exact in a float, so the recorded edges can be compared for equality.
    for (float left = 0; left <= 200; left += 1) {
        SetScreen(left);
        spawner->Run();
        std::set<std::string> now;
        for (const std::string& name : Live()) now.insert(name);
        for (const std::string& name : now) {
            if (!live.count(name)) spawnedAt[name] = left + 40;
        }
        for (const std::string& name : live) {
            if (!now.count(name)) retiredAt[name] = left;
        }
        live = now;
        // The right edge is now 130, past the last spawn at 125, and the left edge of 90 is well
        // before the first retirement at 119.
        if (left == 90) {
            // All four out at once; the medal came from its pool, the static ones hang under the environment.
            EXPECT_EQ(live.size(), 4u);
            EXPECT_EQ(medals->GetAvailableObjects(), idleMedals - 1);
            for (auto* node = spawner->GetStaticLevelObjectList().First(); node != nullptr; node = node->Next()) {
                EXPECT_EQ(node->value->GetSceneNode()->Parent()->Name(), "Environment");
            }
        }
    }
    // Spawned once the right edge is within 5 of the left bound; retired once the right bound is 10 behind.
    const std::map<std::string, float> expectedSpawn = {
        {"LaserSmall", 103}, {"Medal", 109}, {"Crate", 115}, {"LaserLarge", 125}};
    // LaserSmall stands at 108: it spawns with the right edge at 103, where 103 + 5 reaches 108,
    // and goes with the left edge at 119, where 119 - 10 = 109 is past its right bound. The screen
    // moves by 1, so each figure is the first whole step that meets the rule.
    const std::map<std::string, float> expectedRetire = {
        {"LaserSmall", 119}, {"Medal", 125}, {"Crate", 131}, {"LaserLarge", 141}};
    EXPECT_EQ(spawnedAt, expectedSpawn);
    EXPECT_EQ(retiredAt, expectedRetire);
    // Together with the count of one less at 90, this shows that the medal was borrowed and given
    // back, not destroyed.
    EXPECT_EQ(medals->GetAvailableObjects(), idleMedals) << "the medal's scene object went back to its pool";
}

}  // namespace
}  // namespace gromble::test
