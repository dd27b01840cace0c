// The heroes' shots, beams and blasts on a strip of real ground: how a shot grows, flies and ends, what its
// contacts hurt, how a beam narrows, blinks and rests between hits, and which side a blast hurts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ActorCourse.h"
#include "actors/AirStrikeBomb.h"
#include "actors/Character.h"
#include "actors/Explosion.h"
#include "actors/GunBullet.h"
#include "actors/HitBoxHolder.h"
#include "actors/LaserBeam.h"
#include "actors/Player.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "progression/SoundMgr.h"

namespace gromble::test {
namespace {

using physics::Vector2;

// The x the course is built around. AddTarget, MakeShot and Spawn add it to the x they are given,
// so the tests write positions relative to it; checks of a world position have to add it back.
constexpr float X0 = 5000.0f;

// Whatever a weapon can meet: it counts the hits it takes and dies from the first when told to.
class Target : public Character {
public:
    // Both totals run up over the target's whole life and nothing resets them, so later checks in
    // a test build on earlier ones.
    int hits = 0;
    int damageTaken = 0;
    bool diesOnFirstHit = false;

    // The return value tells the caller whether this hit killed. A dying target answers true for
    // its first hit and false afterwards, though it still counts the later hits; a weapon that
    // keeps hitting it can therefore score one kill at most.
    bool GetHit(int damage, const physics::CollisionInfo&) override {
        ++hits;
        damageTaken += damage;
        return diesOnFirstHit && hits == 1;
    }
};

// Builds a one-box definition centred on the origin. The half extents serve for both the collision
// shape and the display bounds, so {0.5, 0.5} gives a box from -0.5 to 0.5 on each axis.
nlohmann::json BoxDefinition(const char* templatePath, Vector2 half) {
    return {{"$type", "ObjectDef"},
            {"templatePath", templatePath},
            {"shapes", {{{"kind", "BOX"}, {"min", {-half.x, -half.y}}, {"max", {half.x, half.y}}, {"radius", 0}}}},
            {"minDisplay", {-half.x, -half.y}},
            {"maxDisplay", {half.x, half.y}},
            {"hasEnvMapper", false}};
}

// Members are destroyed in reverse order of declaration, so shots and targets go before the
// definitions whose raw pointers the shots were initialised with. Keep definitions declared ahead
// of shots.
class WeaponTest : public ActorCourseTest {
protected:
    WeaponTest() : ActorCourseTest(X0) {}
    void SetUp() override {
        ActorCourseTest::SetUp();
        // A fatal assertion in the base set-up leaves that function but not this one, so the
        // failure has to be asked for before going on.
        if (HasFatalFailure()) return;
        // The heroes' shared pack holds the impact sound "hit".
        SoundMgr::Instance().LoadSoundPack("Player");
        // Loading is spread over frames. The wait is capped at 20 so that a pack that does not
        // finish cannot hang the run.
        for (int i = 0; i < 20 && SoundMgr::Instance().IsLoadingSound(); ++i) Frame();
        impact.name = "hit";
    }
    // Targets and shots are unspawned while the base fixture's world still stands; the base
    // tear-down has to come last. Objects made by Spawn are in neither list, so tests that need
    // them gone mark them themselves.
    void TearDown() override {
        for (auto& target : targets) target->Unspawn();
        for (auto& shot : shots) shot->Unspawn();
        ActorCourseTest::TearDown();
    }

    // A body of that category at (X0 + x, y), half a unit across, that meets shots and blasts.
    Target* AddTarget(int category, float x, float y, bool diesOnFirstHit = false) {
        // Built on first use and shared by all targets of the run. Being static, it outlives each
        // of them, which matters because Init is handed a bare pointer.
        static const auto definition = ObjectDef::FromJson(BoxDefinition("TestTarget", {0.5f, 0.5f}));
        auto target = std::make_unique<Target>();
        target->Reset();
        target->Init(engine::SceneObject::Create("TestTarget"), definition.get(), definition->minDisplay,
                     definition->maxDisplay, {X0 + x, y}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        target->GetBody()->SetCategory(category);
        // The target meets bodies of these three categories. PLAYER belongs to the hero's body,
        // while a blast carries BULLET or EXPLOSION depending on its side.
        target->GetBody()->SetMask(Game::BULLET | Game::EXPLOSION | Game::PLAYER);
        target->diesOnFirstHit = diesOnFirstHit;
        targets.push_back(std::move(target));
        // The fixture keeps ownership. The pointer stays good when the vector grows, because the
        // vector moves the unique_ptrs and not the targets.
        return targets.back().get();
    }
    // A shot of the tests' own, a circle of radius 0.2 with a "Display", tuned by its named values.
    GunBullet* MakeShot(float speed, float lifetime, float fullSizeTime, const char* explosionPath, Vector2 at = {}) {
        // Tuning values go in as text, the way the definition's properties are written;
        // std::to_string keeps six decimals, so 0.05 arrives as "0.050000".
        nlohmann::json document = {
            {"$type", "GunBulletDef"},
            {"templatePath", "TestShot"},
            {"shapes", {{{"kind", "CIRCLE"}, {"center", {0, 0}}, {"radius", 0.2}}}},
            {"minDisplay", {-0.2, -0.2}},
            {"maxDisplay", {0.2, 0.2}},
            {"poolType", "GUN_BULLET"},
            {"hasEnvMapper", false},
            {"properties",
             {{{"key", "ExplosionPath"}, {"value", explosionPath}},
              {{"key", "Speed"}, {"value", std::to_string(speed)}},
              {{"key", "Lifetime"}, {"value", std::to_string(lifetime)}},
              {{"key", "FullSizeTime"}, {"value", std::to_string(fullSizeTime)}}}}};
        // The definition is stored before the shot is initialised, because the shot gets a raw
        // pointer to it and something must keep it alive.
        definitions.push_back(ObjectDef::FromJson(document));
        engine::SceneObject* node = engine::SceneObject::Create("TestShot");
        engine::SceneObject::Create("Display", node);
        auto shot = std::make_unique<GunBullet>();
        shot->Reset();
        shot->Init(node, definitions.back().get(), {-0.2f, -0.2f}, {0.2f, 0.2f}, {X0 + at.x, at.y}, 0.0f,
                   {1.0f, 1.0f}, 0, nullptr);
        shots.push_back(std::move(shot));
        // The element is the GunBullet pushed just above, so the downcast from LevelObject needs
        // no run-time check.
        return static_cast<GunBullet*>(shots.back().get());
    }
    // Goes through the game's own spawner, so the object comes from real data and is not owned by
    // the fixture. A wrong kind records a failure but still returns null, which is why the callers
    // assert on the pointer before using it.
    template <class T>
    T* Spawn(const char* kind, float x, float y) {
        auto* typed = dynamic_cast<T*>(ObjectSpawner::Instance()->SpawnLevelObject(kind, {X0 + x, y}));
        EXPECT_NE(typed, nullptr) << kind << " did not spawn as its kind";
        return typed;
    }
    // One step is three passes: all actors run, then the physics world moves and finds contacts,
    // then all actors do their after-work. Running an actor's PostRun before the world would make
    // it react to the contacts of the step before. Targets are not in the list, so they take hits
    // without acting.
    void Steps(const std::vector<LevelObject*>& actors, int count = 1) {
        for (int i = 0; i < count; ++i) {
            for (LevelObject* actor : actors) actor->Run(dt);
            world->Run();
            for (LevelObject* actor : actors) actor->PostRun(dt);
        }
    }
    // Counts since the log began, not since the last call, so a test takes the number before and
    // after and compares.
    static int Sounds(const std::string& name) {
        const std::vector<std::string> all = engine::EventLog::Instance().Details(engine::EventLog::SOUND);
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    // Looks at scene roots alone: a matching object parented under another is not found. It
    // returns pointers and not just a count, so that a test can recognise one particular effect
    // later.
    static std::vector<const engine::SceneObject*> Shown(const std::string& name) {
        std::vector<const engine::SceneObject*> shown;
        const engine::SceneManager& scenes = engine::SceneManager::Instance();
        for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
            for (std::size_t r = 0; r < scenes.SceneAt(s)->RootCount(); ++r) {
                const engine::SceneObject* root = scenes.SceneAt(s)->Root(r);
                if (root->Name() == name && !root->IsBeingDestroyed() && root->ActiveSelf()) shown.push_back(root);
            }
        }
        return shown;
    }
    static int Showing(const std::string& name) { return static_cast<int>(Shown(name).size()); }
    // Every object of that name, shown or waiting inactive anywhere in the scenes.
    static int Existing(const std::string& name) {
        int count = 0;
        // A lambda cannot name itself, so the walk receives itself as its first argument in order
        // to recurse. Unlike Shown, it goes down to the children and ignores the active flag,
        // which is what lets it find effects waiting for reuse.
        const auto walk = [&](const auto& self, const engine::SceneObject& node) -> void {
            if (node.Name() == name && !node.IsBeingDestroyed()) ++count;
            for (std::size_t c = 0; c < node.ChildCount(); ++c) self(self, *node.Child(c));
        };
        const engine::SceneManager& scenes = engine::SceneManager::Instance();
        for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
            for (std::size_t r = 0; r < scenes.SceneAt(s)->RootCount(); ++r) walk(walk, *scenes.SceneAt(s)->Root(r));
        }
        return count;
    }
    // Hands the weapon a contact directly, without running the world, so a test decides how old
    // the contact is. An existingTime of 0 is a contact that has just begun; a larger one is a
    // contact still going on.
    static void Report(LevelObject& weapon, Target& target, float existingTime) {
        weapon.GetBody()->ReportCollision(target.GetBody(), target.GetBody()->GetShapes().front(), {1.0f, 0.0f}, {},
                                          existingTime);
    }
    // Plays the part of the animation clip, which otherwise opens and sizes the box. The bounds
    // are in the blast's own units, before its scale. The assertion leaves this helper only; the
    // calling test runs on.
    static void OpenBox(Explosion& blast, Vector2 min, Vector2 max) {
        HitBoxHolder* holder = blast.GetHitBox();
        ASSERT_NE(holder, nullptr);
        holder->isEnabled = true;
        holder->min = min;
        holder->max = max;
    }

    SoundDefine::SoundInfo impact;
    std::vector<std::shared_ptr<ObjectDef>> definitions;
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<std::unique_ptr<LevelObject>> shots;
};

TEST_F(WeaponTest, AShotGrowsFliesAndEndsAtItsRangeOrLifetime) {
    // Steps of 1/30 s counted in single precision, as the game counts them.
    struct Case {
        const char* name;
        float speed, lifetime, fullSizeTime;
        float range;  // < 0: none given
        const char* explosionPath;
        float scaleAfterOne, scaleAfterTwo;
        int endStep;
    };
    // Steps are 1/30 s. Range 14 at speed 40 lasts 0.35 s, or 10.5 steps, so the shot ends in step
    // 11. At speed 0 a range gives no time and the lifetime of 0.5 s stands: 15 steps. Three
    // seconds would be 90 steps, but the single-precision sum has not reached 3 by then, hence 91.
    // The scale rises evenly from 0.25 to 1: with a growth time of 0.1 s one step is a third of
    // the way, 0.25 + 0.75 / 3 = 0.5.
    const Case cases[] = {
        {"range at speed 40", 40.0f, 1.0f, 0.1f, 14.0f, "Bullet_Hit", 0.5f, 0.75f, 11},
        {"a shot that does not move keeps its lifetime", 0.0f, 0.5f, 0.1f, 14.0f, "Bullet_Hit", 0.5f, 0.75f, 15},
        {"no growth time: full size at once", 30.0f, 0.2f, 0.0f, -1.0f, "Bullet_Hit", 1.0f, 1.0f, 6},
        {"a lifetime of three seconds", 30.0f, 3.0f, 0.1f, -1.0f, "", 0.5f, 0.75f, 91},
        {"ends before it has grown", 30.0f, 0.05f, 0.5f, -1.0f, "", 0.3f, 0.35f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunBullet* shot = MakeShot(c.speed, c.lifetime, c.fullSizeTime, c.explosionPath, {0.0f, 5.0f});
        // Before its first step a shot is at its starting scale, even with no growth time; the
        // jump to full size in that case comes with the first step.
        EXPECT_FLOAT_EQ(shot->GetCurrentScale(), GunBullet::START_SIZE_SCALE);
        EXPECT_FLOAT_EQ(shot->GetBody()->GetShapes().front()->GetRadius(), 0.2f * GunBullet::START_SIZE_SCALE);
        if (c.range >= 0.0f) shot->SetRange(c.range);
        shot->SetDirection({1.0f, 0.0f});
        // Effects from earlier cases may still be showing, so the end effect is checked as an
        // increase over this number.
        const int effects = Showing("Bullet_Hit");
        for (int step = 1; step <= c.endStep; ++step) {
            // Asked before each step, and again after the last one, so the shot must end in
            // exactly endStep: one step early fails here, one step late fails below.
            ASSERT_FALSE(shot->NeedUnspawn()) << "ended early, at step " << step;
            Steps({shot});
            if (step == 1) {
                EXPECT_NEAR(shot->GetCurrentScale(), c.scaleAfterOne, 1e-5f);
                EXPECT_NEAR(shot->GetBody()->GetShapes().front()->GetRadius(), 0.2f * c.scaleAfterOne, 1e-5f);
                // The tolerance is wide because near x = 5000 neighbouring floats lie about 0.0005
                // apart.
                EXPECT_NEAR(shot->GetPosition().x, X0 + c.speed * dt, 1e-3f);
            }
            if (step == 2) {
                EXPECT_NEAR(shot->GetCurrentScale(), c.scaleAfterTwo, 1e-5f);
            }
        }
        EXPECT_TRUE(shot->NeedUnspawn());
        // A shot without an explosion path must end without adding an effect.
        EXPECT_EQ(Showing("Bullet_Hit"), effects + (std::string(c.explosionPath).empty() ? 0 : 1));
    }
}

TEST_F(WeaponTest, AShotsEndEffectGoesAwayAfterItsTimeAndTheNextEndBuildsNoNewOne) {
    // A gunner ends several shots a second: each end shows a waiting effect rather than building a new one.
    const std::vector<const engine::SceneObject*> before = Shown("Bullet_Hit");
    GunBullet* first = MakeShot(0.0f, 0.05f, 0.1f, "Bullet_Hit", {0.0f, 5.0f});
    // A lifetime of 0.05 s is one and a half steps, so the second step ends the shot.
    Steps({first}, 2);
    ASSERT_TRUE(first->NeedUnspawn());
    const engine::SceneObject* effect = nullptr;
    // The new effect is the one whose pointer was not there before; its name alone would not tell
    // it from effects left by others.
    for (const engine::SceneObject* shown : Shown("Bullet_Hit")) {
        if (std::find(before.begin(), before.end(), shown) == before.end()) effect = shown;
    }
    ASSERT_NE(effect, nullptr) << "the first end showed no effect";

    // Steps runs just the actors and the physics world, so whole frames are needed here for the
    // effect's own time to pass.
    Frame(15);
    const std::vector<const engine::SceneObject*> later = Shown("Bullet_Hit");
    EXPECT_EQ(std::find(later.begin(), later.end(), effect), later.end()) << "the effect outlived its 0.15 s";

    // Counted once the first effect has stopped showing, so it includes that one waiting inactive.
    // The second end must then raise the number shown by one and leave this number as it is.
    const int existing = Existing("Bullet_Hit");
    GunBullet* second = MakeShot(0.0f, 0.05f, 0.1f, "Bullet_Hit", {3.0f, 6.0f});
    Steps({second}, 2);
    ASSERT_TRUE(second->NeedUnspawn());
    EXPECT_EQ(Showing("Bullet_Hit"), static_cast<int>(later.size()) + 1);
    EXPECT_EQ(Existing("Bullet_Hit"), existing) << "the second end built another effect";
}

TEST_F(WeaponTest, AShotHurtsObstaclesAndEnemiesOnceAndPassesEverythingElse) {
    struct Case {
        const char* name;
        int category;
        bool pierces;
        float existingTime;
        int hits;
        int sounds;
        bool alive;
    };
    // Rock and crate stop a plain shot and sound the impact; an enemy stops it silently. Piercing
    // changes whether the shot survives, not whether it hurts or sounds. A contact already 0.1 s
    // old is ignored even on an enemy, and the last three categories neither take damage nor end
    // the shot.
    const Case cases[] = {
        {"rock", Game::OBSTACLE_NON_DESTROYABLE, false, 0.0f, 1, 1, false},
        {"crate", Game::OBSTACLE_DESTROYABLE, false, 0.0f, 1, 1, false},
        {"enemy", Game::ENEMY, false, 0.0f, 1, 0, false},
        {"enemy, piercing", Game::ENEMY, true, 0.0f, 1, 0, true},
        {"crate, piercing", Game::OBSTACLE_DESTROYABLE, true, 0.0f, 1, 1, true},
        {"enemy reported again", Game::ENEMY, false, 0.1f, 0, 0, true},
        {"ground", Game::ENVIRONMENT, false, 0.0f, 0, 0, true},
        {"pickup", Game::PICKUP, false, 0.0f, 0, 0, true},
        {"enemy's own shot", Game::ENEMY_BULLET, false, 0.0f, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunBullet* shot = MakeShot(30.0f, 1.0f, 0.1f, "");
        shot->SetGoThrough(c.pierces);
        // A piercing shot has to be a sensor: a solid body would be stopped or pushed aside by
        // what it is meant to fly through.
        EXPECT_EQ(shot->GetBody()->IsSensor(), c.pierces);
        shot->SetImpactSound(impact);
        shot->SetDamage(3);
        Target* target = AddTarget(c.category, 2.0f, 0.0f);
        const int sounds = Sounds("hit");
        // The world is not run in this test, so the targets of earlier cases, which stand at the
        // same spot, cannot meet this shot.
        Report(*shot, *target, c.existingTime);
        EXPECT_EQ(target->hits, c.hits);
        EXPECT_EQ(target->damageTaken, 3 * c.hits);
        EXPECT_EQ(Sounds("hit"), sounds + c.sounds);
        EXPECT_EQ(!shot->NeedUnspawn(), c.alive);
        // The same contact reported on, in the steps after, adds nothing.
        Report(*shot, *target, 2 * dt);
        EXPECT_EQ(target->hits, c.hits);
    }
}

TEST_F(WeaponTest, ARealShotHitsTheFirstEnemyOnlyAndAPiercingOneEveryEnemyOnItsWay) {
    for (const bool pierces : {false, true}) {
        SCOPED_TRACE(pierces ? "piercing" : "plain");
        GunBullet* shot = MakeShot(30.0f, 1.0f, 0.1f, "", {0.0f, 5.0f});
        shot->SetGoThrough(pierces);
        shot->SetDirection({1.0f, 0.0f});
        Target* first = AddTarget(Game::ENEMY, 3.0f, 5.0f);
        Target* second = AddTarget(Game::ENEMY, 8.0f, 5.0f);
        // At speed 30 the shot covers one unit a step, so 20 steps take it well past the second
        // enemy at 8 but stay inside its lifetime of 1 s, or 30 steps. A piercing shot must
        // therefore still be alive at the end.
        for (int i = 0; i < 20 && !shot->NeedUnspawn(); ++i) Steps({shot});
        EXPECT_EQ(first->hits, 1);
        EXPECT_EQ(second->hits, pierces ? 1 : 0);
        EXPECT_EQ(shot->NeedUnspawn(), !pierces);
        // The next round uses the same places, and these objects live on until tear-down; left
        // enabled, they would meet the next shot first.
        first->GetBody()->SetEnabled(false);
        second->GetBody()->SetEnabled(false);
        shot->GetBody()->SetEnabled(false);
    }
}

TEST_F(WeaponTest, ABeamNarrowsThenBlinksOutAndRestsBetweenHits) {
    LaserBeam* beam = Spawn<LaserBeam>("LaserBeam", 0.0f, 5.0f);
    ASSERT_NE(beam, nullptr);
    beam->SetDamage(2);
    beam->SetImpactSound(impact);
    Target* enemy = AddTarget(Game::ENEMY, 10.0f, 5.0f);
    EXPECT_TRUE(beam->GetBody()->IsSensor());
    EXPECT_TRUE(beam->IsDisplayShown());

    // Narrowing: the height follows the square of the time, 5 to 0.5 over half a second; it is hit in the
    // first step and then every fourth, resting in between.
    std::vector<bool> enabledAfter;
    for (int step = 1; step <= 15; ++step) {
        Steps({beam});
        // Read after the step, so it tells whether the body can hit in the step that follows.
        enabledAfter.push_back(beam->GetBody()->IsEnabled());
        if (step == 7) {
            // Step 7 is 0.233 s, or 0.467 of the shrink time; squared that is 0.218, so the height
            // is 5 - 4.5 * 0.218, about 4.02. A straight-line shrink would give 2.9 here, which is
            // why a middle step is checked.
            const float t = 7.0f * dt / LaserBeam::SHRINK_TIME;
            EXPECT_NEAR(beam->GetCurrentScale().y, 5.0f - 4.5f * t * t, 1e-3f);
            EXPECT_FLOAT_EQ(beam->GetCurrentScale().x, 5.0f);
        }
    }
    EXPECT_EQ(beam->GetState(), LaserBeam::State::BLINK);
    EXPECT_EQ(beam->GetCurrentScale(), (Vector2{5.0f, 0.5f}));
    // The body is on at the end of steps 4, 8 and 12, which gives the hits in steps 5, 9 and 13.
    // The hit in step 1 comes from the body being on when the beam appears.
    const std::vector<bool> duty = {false, false, false, true, false, false, false, true,
                                    false, false, false, true, false, false, false};
    EXPECT_EQ(enabledAfter, duty);
    // Hit in steps 1, 5, 9 and 13, each time for the beam's damage, and never ended by it.
    EXPECT_EQ(enemy->hits, 4);
    EXPECT_EQ(enemy->damageTaken, 8);

    // Blinking: shown for the first half of each 0.08 s, gone after 0.24 s.
    const bool shown[] = {true, false, true, false, true};
    for (bool expected : shown) {
        Steps({beam});
        EXPECT_EQ(beam->IsDisplayShown(), expected);
        EXPECT_FALSE(beam->NeedUnspawn());
    }
    // Seven steps make 0.233 s, just short of 0.24, so the beam must still be there; the eighth,
    // at 0.267 s, ends it.
    Steps({beam}, 2);
    EXPECT_FALSE(beam->NeedUnspawn());
    Steps({beam});
    EXPECT_TRUE(beam->NeedUnspawn());
    enemy->GetBody()->SetEnabled(false);
}

TEST_F(WeaponTest, ABlastTakesTheSideItIsGivenAndHurtsTheHeroWhenGivenNone) {
    struct Case {
        const char* name;
        bool setMode;
        Explosion::EMODE mode;
        int category, mask, damageMask;
    };
    // The last case skips SetMode, so its mode is not used. It must come out the same as an enemy
    // blast, which is what a newly spawned blast is by default.
    const Case cases[] = {
        {"the hero's", true, Explosion::EMODE::PLAYER, Game::BULLET, 52, 52},
        {"the enemies'", true, Explosion::EMODE::ENEMIES, Game::EXPLOSION, Game::PLAYER, Game::PLAYER},
        {"nobody's", false, Explosion::EMODE::ENEMIES, Game::EXPLOSION, Game::PLAYER, Game::PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* blast = Spawn<Explosion>("Half_Explosion", 0.0f, 1.0f);
        ASSERT_NE(blast, nullptr);
        if (c.setMode) blast->SetMode(c.mode);
        EXPECT_EQ(blast->GetBody()->GetCategory(), c.category);
        EXPECT_EQ(blast->GetBody()->GetMask(), c.mask);
        EXPECT_EQ(blast->GetApplyDamageMask(), c.damageMask);
        EXPECT_TRUE(blast->GetBody()->IsSensor());
        EXPECT_FALSE(blast->GetBody()->IsEnabled()) << "nothing is hurt before the clip opens the box";
        blast->MarkUnspawn();
    }
}

TEST_F(WeaponTest, ABlastsBodyFollowsItsAnimatedBoxAndCountsOnlyEnemyKills) {
    auto* blast = Spawn<Explosion>("Full_Explosion", 0.0f, 1.0f);
    ASSERT_NE(blast, nullptr);
    blast->SetMode(Explosion::EMODE::PLAYER);
    blast->SetDamage(1000);
    int kills = 0;
    std::vector<int> results;
    // The two callbacks differ in timing: this one runs at each kill, the other reports the total
    // when the blast ends.
    blast->RegisterKillCallback([&kills] { ++kills; });
    blast->RegisterResultCallback([&results](int killed) { results.push_back(killed); });
    // The blast's centre is (0, 1). The first three targets lie within two units of it; the far
    // one begins at x = 5.5, outside the first box and inside the later one that reaches 9.
    Target* dyingEnemy = AddTarget(Game::ENEMY, 1.0f, 1.0f, true);
    Target* tough = AddTarget(Game::ENEMY, -1.0f, 1.0f);
    Target* crate = AddTarget(Game::OBSTACLE_DESTROYABLE, 0.0f, 2.0f, true);
    Target* faraway = AddTarget(Game::ENEMY, 6.0f, 1.0f, true);

    // Closed: nothing is met.
    blast->GetHitBox()->isEnabled = false;
    Steps({blast});
    EXPECT_FALSE(blast->GetBody()->IsEnabled());
    EXPECT_EQ(dyingEnemy->hits + tough->hits + crate->hits, 0);

    // Open: every step hurts everything inside, only enemies' deaths count.
    OpenBox(*blast, {-2.0f, -2.0f}, {2.0f, 2.0f});
    // Two steps give two hits each, yet one kill: the dying enemy reports its death on the first
    // hit alone, and the crate's death is not counted because it is not an enemy.
    Steps({blast}, 2);
    EXPECT_TRUE(blast->GetBody()->IsEnabled());
    EXPECT_EQ(dyingEnemy->hits, 2);
    EXPECT_EQ(tough->hits, 2);
    EXPECT_EQ(crate->hits, 2);
    EXPECT_EQ(dyingEnemy->damageTaken, 2000);
    EXPECT_EQ(faraway->hits, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(blast->GetNumKilled(), 1);

    // The box is taken from the holder only when the holder changes.
    physics::Shape* box = blast->GetBody()->GetShapes().front();
    // Shrinks the physics shape behind the holder's back. If the blast copied the holder's box in
    // each step, the tough enemy would be hit again; its near edge is at -0.5, well outside 0.1.
    box->UpdateBox({-0.1f, -0.1f}, {0.1f, 0.1f});
    Steps({blast});
    EXPECT_EQ(tough->hits, 2) << "the holder did not change, so the shrunken box stays";
    OpenBox(*blast, {-9.0f, -2.0f}, {9.0f, 2.0f});
    Steps({blast});
    EXPECT_EQ(tough->hits, 3);
    EXPECT_EQ(faraway->hits, 1);
    EXPECT_EQ(kills, 2);

    // The clip switching the blast off ends it, with one result.
    blast->GetSceneNode()->SetActive(false);
    // The second step is there to show that an ended blast does not report its result again.
    Steps({blast}, 2);
    EXPECT_TRUE(blast->NeedUnspawn());
    EXPECT_EQ(results, (std::vector<int>{2}));
}

TEST_F(WeaponTest, TheHerosBlastSparesHimAndAnEnemyBlastSparesHimOnlyWhileInvincible) {
    struct Case {
        const char* name;
        Explosion::EMODE mode;
        bool invincible;
        bool dies;
    };
    const Case cases[] = {
        {"his own blast", Explosion::EMODE::PLAYER, false, false},
        {"an enemy blast", Explosion::EMODE::ENEMIES, false, true},
        {"an enemy blast, invincible", Explosion::EMODE::ENEMIES, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("TestHero"), heroDefinition.get(), heroDefinition->minDisplay,
                   heroDefinition->maxDisplay, {X0, 0.0f}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        // The hero is built by hand, so the game has to be told that he is its player.
        GameTestPeer::SetPlayer(*game, hero.get());
        // Without this he could be brought back after dying, and the check for the DIE state would
        // not be reliable.
        hero->SetEnableReincarnate(false);
        if (c.invincible) hero->StartInvincible(5.0f);
        auto* blast = Spawn<Explosion>("Full_Explosion", 0.0f, 1.0f);
        ASSERT_NE(blast, nullptr);
        blast->SetMode(c.mode);
        OpenBox(*blast, {-2.0f, -2.0f}, {2.0f, 2.0f});
        // Three steps are 0.1 s, far less than the 5 s of invincibility, so that protection cannot
        // run out during the check.
        Steps({hero.get(), blast}, 3);
        EXPECT_EQ(hero->GetState() == Player::State::DIE, c.dies);
        blast->MarkUnspawn();
        hero->Unspawn();
        // The game holds a bare pointer to the hero, who is destroyed at the end of this round. It
        // is cleared before the next frame runs, so that the game does not go on using him.
        GameTestPeer::SetPlayer(*game, nullptr);
        Frame();
    }
}

TEST_F(WeaponTest, AnAirStrikeBombsBlastIsTheHerosAndEndsWhatItReaches) {
    auto* bomb = Spawn<AirStrikeBomb>("AirStrikeBomb", 0.0f, 3.0f);
    ASSERT_NE(bomb, nullptr);
    bomb->SetDirection({0.0f, -1.0f});
    // Off to the side of the bomb's straight fall, so that the bomb lands without touching him and
    // any hit must come from the blast.
    Target* enemy = AddTarget(Game::ENEMY, 2.5f, 0.6f, true);
    for (int i = 0; i < 30 && !bomb->NeedUnspawn(); ++i) Steps({bomb});
    ASSERT_TRUE(bomb->NeedUnspawn());
    EXPECT_EQ(enemy->hits, 0) << "the bomb itself hit the ground";

    Explosion* blast = nullptr;
    // The bomb does not hand out the blast it leaves, so it is looked up by name among the
    // spawner's live objects, passing over those already due to go.
    for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node != nullptr; node = node->Next()) {
        if (node->value->GetName() == "Full_Explosion" && !node->value->NeedUnspawn()) {
            blast = dynamic_cast<Explosion*>(node->value);
        }
    }
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->GetMode(), Explosion::EMODE::PLAYER);
    EXPECT_EQ(blast->GetDamage(), 1000);
    EXPECT_EQ(blast->GetScale(), (Vector2{3.0f, 3.0f}));
    // Its clip's box at full size, three times over: 3.6 around the point of impact.
    OpenBox(*blast, {-1.2f, -1.2f}, {1.2f, 1.2f});
    Steps({blast});
    EXPECT_EQ(enemy->hits, 1);
    EXPECT_EQ(enemy->damageTaken, 1000);
    EXPECT_EQ(blast->GetNumKilled(), 1);
    blast->MarkUnspawn();
}

}  // namespace
}  // namespace gromble::test
