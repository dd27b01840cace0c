// The close-combat heroes, spawned from the game's data on a course far from the level: the orb-thrower's aim,
// flight, contacts and orb form; the sword fighter's combo, air strike and shadow blades; the shield-bearer's
// strikes and waves; and each of them clearing a stretch of aliens and a breakable target on his own.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ActorCourse.h"
#include "actors/Alien.h"
#include "actors/GunBullet.h"
#include "actors/Jedi.h"
#include "actors/KillBill.h"
#include "actors/PlayerSpeedController.h"
#include "actors/SpartanWarrior.h"
#include "core/GameCamera.h"
#include "core/GameFixture.h"
#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/platform/Random.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "physics/World.h"

namespace gromble::test {
namespace {

using physics::Vector2;

constexpr float X0 = 6000.0f;
constexpr std::uint32_t COURSE_SEED = 1;

// Something a strike may meet: a box of a category that counts the damage it takes, and breaks when asked to.
class Target : public LevelObject {
public:
    bool GetHit(int damage, const physics::CollisionInfo& info) override {
        (void)info;
        damages.push_back(damage);
        return false;
    }
    std::vector<int> damages;
};

class MeleeHeroTest : public ActorCourseTest {
protected:
    MeleeHeroTest() : ActorCourseTest(X0) {}
    void SetUp() override {
        ActorCourseTest::SetUp();
        if (HasFatalFailure()) return;
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
        HoldSectionsBack();
    }
    void TearDown() override {
        for (physics::Body* body : bodies) world->RemoveBody(body);
        for (Player* hero : heroes) hero->Unspawn();
        if (SectionSpawner* sections = SectionSpawner::Instance()) sections->SetSpawnOffset(savedSpawnOffset);
        ActorCourseTest::TearDown();
    }

    // With the camera on the course the section spawner would lay the level's sections towards it, one after
    // another, until their ground, pickups and enemies reached the course, and what met the heroes there would
    // change with every section added to the game. The course holds only what the tests put on it: no section
    // is laid from here on, and the one being laid is finished first, far behind.
    void HoldSectionsBack() {
        SectionSpawner* sections = SectionSpawner::Instance();
        ASSERT_NE(sections, nullptr);
        savedSpawnOffset = sections->GetSpawnOffset();
        sections->SetSpawnOffset(-std::numeric_limits<float>::max());
        // A section already queued starts at the next frame: done once a frame passes with none being laid.
        int idle = 0;
        ASSERT_TRUE(harness.RunUntil([&] { return (idle = sections->IsSpawning() ? 0 : idle + 1) >= 2; }, 600));
        layingFrom = sections->GetOffsetX();
        ASSERT_LT(layingFrom, X0 - 200.0f) << "the level's sections already reach the course";
    }

    // The hero of that kind from the game's data, standing at course x; the game's current hero.
    template <class T>
    T* SpawnHero(const char* kind, float x = 0.0f) {
        Player* spawned = ObjectSpawner::Instance()->SpawnPlayer(kind, {X0 + x, 0.0f});
        auto* hero = dynamic_cast<T*>(spawned);
        EXPECT_NE(hero, nullptr) << kind << " did not spawn as his kind";
        if (hero == nullptr) return nullptr;
        heroes.push_back(hero);
        GameTestPeer::SetPlayer(*game, hero);
        return hero;
    }
    Target* AddTarget(int category, Vector2 at, Vector2 half = {0.5f, 0.5f}) {
        auto target = std::make_unique<Target>();
        target->Reset();
        physics::Body* body = world->GetBody();
        body->Setup();
        physics::Shape* shape = world->GetShape();
        shape->SetupBox({-half.x, -half.y}, {half.x, half.y}, 0.0f);
        body->AddShape(shape);
        body->Init({X0 + at.x, at.y}, 0.0f, {1.0f, 1.0f});
        body->SetStatic(true);
        body->SetCategory(category);
        body->SetMask(Game::BULLET | Game::PLAYER);
        body->SetUserData(target.get());
        world->AddBody(body);
        Target* raw = target.get();
        owned.push_back(std::move(target));
        bodies.push_back(body);
        return raw;
    }
    // Simulation steps as the run takes them: the hero's step, the world's, then his reading of it.
    void Steps(Player* hero, int count = 1) {
        for (int i = 0; i < count; ++i) {
            hero->Run(dt);
            world->Run();
            hero->PostRun(dt);
        }
    }
    static float X(Vector2 p) { return p.x - X0; }

    std::vector<Player*> heroes;
    std::vector<physics::Body*> bodies;
    float savedSpawnOffset = 0.0f;
    float layingFrom = 0.0f;  // where the level's next section would have started
};

// --- the orb-thrower ---

TEST_F(MeleeHeroTest, JediAimsAtWhatLiesAheadOfHisHand) {
    // His data: reach 6.5, shortest throw 2, 0.45 s at full reach; the ray starts 0.6 behind him, 1 up.
    struct Case {
        const char* what;
        int category;   // 0: nothing ahead
        float x;        // the target's centre, from him
        float runSpeed;
        bool throws;
        float distance;  // expected ballDistance
    };
    const float start = -0.6f;
    const Case cases[] = {
        {"an enemy at the hand gives the shortest throw", Game::ENEMY, 0.3f, 0.0f, true, 2.0f + 2.0f},
        {"an enemy half way", Game::ENEMY, start + 3.25f + 0.5f, 0.0f, true, 3.25f + 2.0f},
        {"a breakable obstacle", Game::OBSTACLE_DESTROYABLE, start + 3.25f + 0.5f, 0.0f, true, 3.25f + 2.0f},
        {"an enemy just out of reach", Game::ENEMY, start + 6.6f + 0.5f, 0.0f, false, 0.0f},
        {"running, the reach grows by half a throw's run", Game::ENEMY, start + 8.0f + 0.5f, 10.0f, true,
         6.5f * 8.0f / (6.5f + 10.0f * 0.45f * 0.5f) + 2.0f},
        {"a rock is no target, and hides nothing from the orb", Game::OBSTACLE_NON_DESTROYABLE, 3.0f, 0.0f, false, 0.0f},
        {"nothing ahead", 0, 0.0f, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Jedi* hero = SpawnHero<Jedi>("Jedi");
        ASSERT_NE(hero, nullptr);
        hero->GetBody()->SetVelocity({c.runSpeed, 0.0f});
        if (c.category != 0) AddTarget(c.category, {c.x, 1.0f});
        EXPECT_EQ(hero->ShouldThrow(), c.throws);
        EXPECT_NEAR(hero->GetBallDistance(), c.distance, 1e-3f);
        EXPECT_NEAR(hero->GetBallMoveTime(), c.throws ? 0.45f * c.distance / 6.5f : 0.0f, 1e-4f);
        for (physics::Body* body : bodies) world->RemoveBody(body);
        bodies.clear();
        hero->Unspawn();
        heroes.clear();
    }
}

TEST_F(MeleeHeroTest, JediWithoutReachNeverThrows) {
    // A reach of 0 would make every throw last forever; the data check keeps it out of our data.
    auto definition = ObjectDef::FromJson(nlohmann::json{
        {"$type", "JediPlayerDef"}, {"templatePath", "Jedi"},
        {"shapes", {{{"kind", "BOX"}, {"min", {-0.4, 0.0}}, {"max", {0.4, 1.8}}, {"radius", 0}}}},
        {"poolType", "JEDI"}, {"hasEnvMapper", false},
        {"properties", {{{"key", "Speed"}, {"value", "0"}}, {{"key", "JumpHeight"}, {"value", "4"}},
                        {{"key", "AirJumpCount"}, {"value", "1"}}, {{"key", "AirJumpHeight"}, {"value", "3"}},
                        {{"key", "DashDistance"}, {"value", "30"}}, {{"key", "DashSpeed"}, {"value", "40"}},
                        {{"key", "JumpDownSpeed"}, {"value", "25"}}, {{"key", "ShieldColor"}, {"value", "255,0,0"}},
                        {{"key", "ShieldColor2"}, {"value", "0,0,255"}}, {{"key", "MaxBallDistance"}, {"value", "0"}},
                        {{"key", "MinBallDistance"}, {"value", "2"}}, {{"key", "MaxThrowTime"}, {"value", "0.8"}}}}});
    auto hero = std::make_unique<Jedi>();
    hero->Reset();
    hero->Init(engine::SceneObject::Create("Jedi"), definition.get(), {-0.4f, 0.0f}, {0.4f, 1.8f}, {X0, 0.0f}, 0.0f,
               {1.0f, 1.0f}, 0, nullptr);
    AddTarget(Game::ENEMY, {1.0f, 1.0f});
    EXPECT_FALSE(hero->ShouldThrow());
    EXPECT_EQ(hero->GetBallMoveTime(), 0.0f);
    hero->Unspawn();
}

TEST_F(MeleeHeroTest, JediOrbFliesOutAndBackFollowingHim) {
    Jedi* hero = SpawnHero<Jedi>("Jedi");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->GetOrb(), nullptr);
    ASSERT_NE(hero->GetBallNode(), nullptr);
    physics::Body* orbBody = hero->GetBallBody();
    ASSERT_NE(orbBody, nullptr);
    EXPECT_EQ(orbBody->GetCategory(), Game::BULLET);
    EXPECT_EQ(orbBody->GetMask(), 52);
    EXPECT_TRUE(orbBody->IsSensor());
    EXPECT_FALSE(orbBody->IsEnabled());
    EXPECT_EQ(orbBody->GetGravityScale(), 0.0f);

    AddTarget(Game::ENEMY, {4.0f, 1.0f});
    ASSERT_TRUE(hero->ShouldThrow());
    const float distance = hero->GetBallDistance();
    const float time = hero->GetBallMoveTime();
    hero->ProcessAnimationEvent("Throw", "");
    EXPECT_FALSE(hero->HasBall());
    EXPECT_TRUE(orbBody->IsEnabled());
    EXPECT_EQ(hero->GetOrb()->Parent(), nullptr);

    // He runs on at 10 units a second; the orb keeps its course relative to his hand.
    hero->SetTargetSpeed(10.0f);
    hero->SetSpeed(10.0f);
    float farthest = 0.0f;
    int steps = 0;
    while (!hero->HasBall() && steps < 100) {
        Steps(hero);
        ++steps;
        if (hero->HasBall()) break;
        const float ahead = hero->GetBallPosition().x - (hero->GetPosition().x - 0.6f);
        farthest = std::max(farthest, ahead);
        EXPECT_NEAR(orbBody->GetPosition().x, hero->GetBallPosition().x, 1e-3f);
    }
    // Back in the hand once the throw's time has passed, and out to its distance half way.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(time / dt - 1e-4f)));
    EXPECT_NEAR(farthest, distance, 0.05f * distance);
    EXPECT_FALSE(orbBody->IsEnabled());
    EXPECT_EQ(hero->GetOrb()->Parent(), hero->GetBallNode());
    EXPECT_EQ(hero->GetOrb()->GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(MeleeHeroTest, JediOrbHurtsOncePerContactAndFliesThroughEverything) {
    Jedi* hero = SpawnHero<Jedi>("Jedi");
    ASSERT_NE(hero, nullptr);
    // The aim finds the enemy (from 1.7): the orb goes out to 2.3 + 2 beyond the hand, to 3.7.
    Target* enemy = AddTarget(Game::ENEMY, {2.0f, 1.0f}, {0.3f, 0.3f});
    Target* rock = AddTarget(Game::OBSTACLE_NON_DESTROYABLE, {2.6f, 1.0f}, {0.3f, 0.3f});
    Target* crate = AddTarget(Game::OBSTACLE_DESTROYABLE, {3.6f, 1.0f}, {0.3f, 0.3f});
    Target* ground = AddTarget(Game::ENVIRONMENT, {1.0f, 1.0f}, {0.3f, 0.3f});
    // The throw's own damage.
    hero->SetAttackName("Throw", true);
    hero->Update(dt);
    ASSERT_TRUE(hero->ShouldThrow());
    EXPECT_NEAR(hero->GetBallDistance(), 4.3f, 1e-3f);
    hero->ProcessAnimationEvent("Throw", "");
    hero->SetTargetSpeed(0.0f);
    hero->SetSpeed(0.0f);
    hero->GetBody()->SetVelocity({0.0f, 0.0f});
    Steps(hero, 60);
    ASSERT_TRUE(hero->HasBall());
    // The rock is passed going out and coming back: two contacts, two hits. The crate at the far end of the
    // throw is one long contact. A body that is not a character is no enemy to hurt, and ground is not met.
    EXPECT_EQ(rock->damages, (std::vector<int>{2, 2}));
    EXPECT_EQ(crate->damages, (std::vector<int>{2}));
    EXPECT_TRUE(enemy->damages.empty());
    EXPECT_TRUE(ground->damages.empty());
}

TEST_F(MeleeHeroTest, JediOrbHitsRealAliensWithTheBonusDamage) {
    // The throw deals 2 to a big alien of 5 hit points in one long contact; a damage bonus of 3 makes it 6.
    struct Case {
        float bonus;
        bool dies;
    };
    for (const Case c : {Case{1.0f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.bonus);
        Jedi* hero = SpawnHero<Jedi>("Jedi");
        ASSERT_NE(hero, nullptr);
        if (c.bonus != 1.0f) hero->StartDamageBonus(c.bonus, 10.0f);
        auto* alien = dynamic_cast<Alien*>(ObjectSpawner::Instance()->SpawnLevelObject("BigStaticEnemy", {X0 + 4.5f, 0.0f}));
        ASSERT_NE(alien, nullptr);
        hero->SetAttackName("Throw", true);
        hero->Update(dt);
        ASSERT_EQ(hero->GetAttackDamage(), 2);
        ASSERT_TRUE(hero->ShouldThrow());
        hero->ProcessAnimationEvent("Throw", "");
        hero->SetTargetSpeed(0.0f);
        hero->SetSpeed(0.0f);
        hero->GetBody()->SetVelocity({0.0f, 0.0f});
        for (int i = 0; i < 40; ++i) {
            hero->Run(dt);
            world->Run();
            hero->PostRun(dt);
        }
        EXPECT_EQ(alien->IsAlive(), !c.dies);
        alien->MarkUnspawn();
        hero->Unspawn();
        heroes.clear();
        Frame();
    }
}

TEST_F(MeleeHeroTest, JediTurnsIntoTheOrbInHisOwnDashOnly) {
    Jedi* hero = SpawnHero<Jedi>("Jedi");
    ASSERT_NE(hero, nullptr);
    physics::Shape* own = hero->GetOriginalBodyShape();
    physics::Shape* circle = hero->GetDashBodyShape();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(hero->GetBody()->GetShape(0), own);
    EXPECT_FLOAT_EQ(circle->GetRadius(), 3.0f);
    EXPECT_FALSE(circle->IsEnabled());
    EXPECT_FALSE(hero->HasDashShieldEffect());

    // The helicopter's dash leaves him as he is.
    hero->StartHelicopterDash(1.0f);
    EXPECT_EQ(hero->GetDashForm(), nullptr);
    EXPECT_TRUE(own->IsEnabled());
    hero->EndDash();

    engine::SceneObject* firstForm = nullptr;
    for (int dash = 0; dash < 2; ++dash) {
        SCOPED_TRACE(dash);
        hero->StartDash(1.0f, 0);
        engine::SceneObject* form = hero->GetDashForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Name(), "Jedi_Transform");
        // Made once and kept for every later dash.
        if (firstForm == nullptr) firstForm = form;
        EXPECT_EQ(form, firstForm);
        EXPECT_EQ(form->Parent(), hero->GetSceneNode());
        EXPECT_TRUE(form->ActiveSelf());
        // He swells into the orb when the form is made; a later dash shows it as it is.
        auto* grow = form->GetComponentInChildren<engine::Animator>(true);
        ASSERT_NE(grow, nullptr);
        grow->Update(0.0f);  // a play asked for takes effect at the animator's next step
        const engine::AnimatorStateInfo shown = grow->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(shown.IsName("JediOrbGrow"));
        if (dash == 0) {
            EXPECT_FLOAT_EQ(shown.normalizedTime, 0.0f);
            grow->Update(0.1f);
        } else {
            EXPECT_GT(shown.normalizedTime, 0.0f) << "the grow played again";
        }
        EXPECT_FALSE(own->IsEnabled());
        EXPECT_TRUE(circle->IsEnabled());
        EXPECT_TRUE(hero->GetBody()->IsSensor());
        // A resting orb goes back to the hand at the next flight update.
        EXPECT_FALSE(hero->HasBall());
        Steps(hero);
        EXPECT_TRUE(hero->HasBall());
        hero->EndDash();
        EXPECT_TRUE(hero->HasBall());
        EXPECT_TRUE(own->IsEnabled());
        EXPECT_FALSE(circle->IsEnabled());
        EXPECT_FALSE(hero->GetBody()->IsSensor());
        EXPECT_FALSE(form->ActiveSelf());
    }
}

TEST_F(MeleeHeroTest, JediLeavingMidThrowTakesTheOrbHome) {
    Jedi* hero = SpawnHero<Jedi>("Jedi");
    ASSERT_NE(hero, nullptr);
    AddTarget(Game::ENEMY, {3.0f, 1.0f});
    ASSERT_TRUE(hero->ShouldThrow());
    hero->ProcessAnimationEvent("Throw", "");
    hero->StartDash(1.0f, 0);
    Steps(hero, 3);
    engine::SceneObject* orb = hero->GetOrb();
    engine::SceneObject* hand = hero->GetBallNode();
    ASSERT_EQ(orb->Parent(), nullptr);
    physics::Body* orbBody = hero->GetBallBody();
    ASSERT_TRUE(world->Contains(orbBody));
    hero->Unspawn();
    heroes.clear();
    EXPECT_EQ(orb->Parent(), hand);
    EXPECT_FALSE(world->Contains(orbBody));
}


// --- the sword fighter ---

// What kind of object the spawner holds by name, and where.
std::vector<LevelObject*> Spawned(const std::string& name) {
    std::vector<LevelObject*> found;
    ObjectSpawner* spawner = ObjectSpawner::Instance();
    for (auto* list : {&spawner->GetStaticLevelObjectList(), &spawner->GetDynamicLevelObjectList()}) {
        for (auto* node = list->First(); node != nullptr; node = node->Next()) {
            if (node->value->GetName() == name && !node->value->NeedUnspawn()) found.push_back(node->value);
        }
    }
    return found;
}

TEST_F(MeleeHeroTest, KillBillCombosWhileStrikesFollowWithinTheWindow) {
    // He stands before a target that a test hides and shows again; each strike is written down with the combo
    // count it left. A strike may be followed once it may be cut short (frame 8 of 12), and the combo lapses
    // 0.25 s of attack updates after that.
    struct Case {
        const char* what;
        bool inAir;
        int hideAt, showAt;  // frames after the first strike during which the target is hidden (-1: never)
        std::vector<std::string> strikes;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"strikes back to back", false, -1, -1, {"Attack", "Attack2", "Attack2"}, {1, 2, 3}},
        {"a pause inside the window", false, 1, 11, {"Attack", "Attack2", "Attack2"}, {1, 2, 3}},
        {"a pause beyond the window", false, 1, 24, {"Attack", "Attack", "Attack2"}, {1, 1, 2}},
        {"in the air, always the first cut", true, -1, -1, {"Attack", "Attack", "Attack"}, {1, 1, 1}},
    };
    SetFrameTime(1.0f / 30.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KillBill* hero = SpawnHero<KillBill>("KillBill");
        ASSERT_NE(hero, nullptr);
        game->GetGameCamera()->SetFollowTarget(hero);
        // He stays where he is, whatever speed the sections passing by give him.
        hero->BlockX(X0);
        physics::Body* targetBody = nullptr;
        if (c.inAir) {
            // Held up in the air: gravity off, so he stays there, jumping, as long as the test runs.
            hero->GetBody()->SetPosition({X0, 5.0f});
            hero->GetBody()->SetGravityScale(0.0f);
            AddTarget(Game::ENEMY, {1.8f, 6.0f});
        } else {
            AddTarget(Game::ENEMY, {1.8f, 1.0f});
        }
        targetBody = bodies.back();
        std::vector<std::string> strikes;
        std::vector<int> counts;
        int sinceFirst = -1;
        bool couldCancel = true;
        for (int frame = 0; frame < 120 && strikes.size() < c.strikes.size(); ++frame) {
            Frame();
            if (c.inAir) hero->GetBody()->SetVelocity({0.0f, 0.0f});
            // A new strike is a clip that may not yet be cut short, where one that could be stood before.
            const int clip = hero->GetAttackActionController()->GetCurrentClipId();
            const bool started = couldCancel && !hero->CanCancelAttack() && clip >= 2;
            couldCancel = hero->CanCancelAttack();
            if (started) {
                strikes.push_back(hero->GetAttackActionController()->GetClipInfos()[clip].animName);
                counts.push_back(hero->GetAttackComboCounter());
                if (sinceFirst < 0) sinceFirst = 0;
            }
            if (sinceFirst >= 0) {
                if (sinceFirst == c.hideAt) targetBody->SetEnabled(false);
                if (sinceFirst == c.showAt) targetBody->SetEnabled(true);
                ++sinceFirst;
            }
        }
        if (c.inAir) {
            EXPECT_EQ(hero->GetStateName(), "JUMP");
        }
        EXPECT_EQ(strikes, c.strikes);
        EXPECT_EQ(counts, c.counts);
        game->GetGameCamera()->UnsetFollowTarget();
        for (physics::Body* body : bodies) world->RemoveBody(body);
        bodies.clear();
        hero->Unspawn();
        heroes.clear();
        GameTestPeer::SetPlayer(*game, nullptr);
        Frame();
    }
}

TEST_F(MeleeHeroTest, KillBillThrowsThreeShadowsAsHisOwnDashStarts) {
    KillBill* hero = SpawnHero<KillBill>("KillBill");
    ASSERT_NE(hero, nullptr);
    hero->StartHelicopterDash(1.0f);
    EXPECT_TRUE(Spawned("KillBillShadow").empty()) << "none from the helicopter";
    hero->EndDash();

    // Blades pierce, fly ahead and deal the blade's own damage whatever bonus runs.
    hero->StartDamageBonus(3.0f, 10.0f);
    hero->StartDash(1.0f, 0);
    const std::vector<LevelObject*> shadows = Spawned("KillBillShadow");
    ASSERT_EQ(shadows.size(), 3u);
    const engine::Vector3 at = hero->GetSceneNode()->GetTransform().Position();
    const float heights[] = {-3.5f, 0.0f, 3.5f};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(shadows[i]->GetPosition().x, at.x - 3.0f);
        EXPECT_FLOAT_EQ(shadows[i]->GetPosition().y, at.y + heights[i]);
        auto* blade = dynamic_cast<GunBullet*>(shadows[i]);
        ASSERT_NE(blade, nullptr);
        EXPECT_TRUE(blade->IsGoThrough());
        EXPECT_TRUE(blade->GetBody()->IsSensor());
        EXPECT_EQ(blade->GetDamage(), 1);
        EXPECT_GT(blade->GetBody()->GetVelocity().x, 0.0f);
        EXPECT_EQ(blade->GetBody()->GetVelocity().y, 0.0f);
    }
    // A second request while the dash lasts throws nothing more.
    hero->StartDash(1.0f, 0);
    EXPECT_EQ(Spawned("KillBillShadow").size(), 3u);
    for (LevelObject* shadow : shadows) shadow->MarkUnspawn();
}

// --- the shield-bearer ---

TEST_F(MeleeHeroTest, SpartanSendsShieldWavesOnlyInHisOwnDash) {
    SpartanWarrior* hero = SpawnHero<SpartanWarrior>("SpartanWarrior");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->GetShieldPoint(), nullptr);
    EXPECT_TRUE(hero->CanAttackWhileDashing());

    // Hanging from the helicopter: no wave however long it lasts.
    hero->StartHelicopterDash(2.0f);
    Steps(hero, 30);
    EXPECT_TRUE(Spawned("ShieldWave").empty());
    hero->EndDash();

    // His own dash: a wave in its 1st, 10th, 19th and 28th steps, four in the first second; each pierces and
    // deals the wave's own damage whatever bonus runs.
    hero->StartDamageBonus(3.0f, 10.0f);
    hero->StartDash(2.0f, 0);
    std::vector<int> waveSteps;
    std::size_t seen = 0;
    for (int step = 1; step <= 30; ++step) {
        Steps(hero);
        const std::size_t now = Spawned("ShieldWave").size();
        if (now > seen) waveSteps.push_back(step);
        if (step == 1 && now == 1) {
            // From the shield's face, where the hero stood when the wave left.
            LevelObject* wave = Spawned("ShieldWave").front();
            const engine::Vector3 shield = hero->GetShieldPoint()->GetTransform().Position();
            const engine::Vector3 own = hero->GetSceneNode()->GetTransform().Position();
            EXPECT_NEAR(wave->GetPosition().y, hero->GetPosition().y + (shield.y - own.y), 0.5f);
            auto* bullet = dynamic_cast<GunBullet*>(wave);
            ASSERT_NE(bullet, nullptr);
            EXPECT_TRUE(bullet->IsGoThrough());
            EXPECT_EQ(bullet->GetDamage(), 1);
            EXPECT_GT(bullet->GetBody()->GetVelocity().x, 0.0f);
        }
        seen = now;
    }
    EXPECT_EQ(waveSteps, (std::vector<int>{1, 10, 19, 28}));
    for (LevelObject* wave : Spawned("ShieldWave")) wave->MarkUnspawn();
}

TEST_F(MeleeHeroTest, SpartanStrikesOnlyWhatHisBlowWillReach) {
    struct Case {
        const char* what;
        int category;
        float x;
        bool strikes;
    };
    const Case cases[] = {
        {"an enemy in reach", Game::ENEMY, 2.5f, true},
        {"a breakable obstacle", Game::OBSTACLE_DESTROYABLE, 2.5f, true},
        {"a rock", Game::OBSTACLE_NON_DESTROYABLE, 2.5f, false},
        {"an enemy beyond reach", Game::ENEMY, 6.0f, false},
        {"an enemy behind him", Game::ENEMY, -2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpartanWarrior* hero = SpawnHero<SpartanWarrior>("SpartanWarrior");
        ASSERT_NE(hero, nullptr);
        AddTarget(c.category, {c.x, 1.0f});
        EXPECT_EQ(hero->StartMeleeAttack("Attack"), c.strikes);
        for (physics::Body* body : bodies) world->RemoveBody(body);
        bodies.clear();
        hero->Unspawn();
        heroes.clear();
    }
}

// --- each hero on his own, in frames of the game ---

// A breakable target: the first hit breaks it, and a broken one lets everything pass.
class Breakable : public Target {
public:
    bool GetHit(int damage, const physics::CollisionInfo& info) override {
        Target::GetHit(damage, info);
        if (box != nullptr) box->SetEnabled(false);
        return true;
    }
    physics::Body* box = nullptr;
};

TEST_F(MeleeHeroTest, EachHeroClearsAliensAndABreakableTargetWithHisWeapon) {
    SetFrameTime(1.0f / 30.0f);
    for (const char* kind : {"Jedi", "KillBill", "SpartanWarrior"}) {
        SCOPED_TRACE(kind);
        Player* hero = SpawnHero<Player>(kind, -24.0f);
        ASSERT_NE(hero, nullptr);
        // He runs at his own speed, from the first frame on, whatever speed the run had before.
        const float ownSpeed = hero->GetTargetSpeed();
        ASSERT_GT(ownSpeed, 0.0f);
        PlayerSpeedController& speeds = GameTestPeer::SpeedController(*game);
        speeds.SetSpeedOffset(PlayerSpeedController::NO_OFFSET);
        speeds.SetBaseSpeed(ownSpeed);
        hero->SetSpeed(ownSpeed);
        // The camera with him from the start, so that the spawner keeps what is around him. What the fallen drop
        // comes from one fixed draw, whatever the game drew before (the backgrounds draw too).
        engine::Random::InitState(COURSE_SEED);
        game->GetGameCamera()->SetFollowTarget(hero);
        game->GetGameCamera()->SetPosition(hero->GetPosition());
        Frame();
        EXPECT_FLOAT_EQ(hero->GetTargetSpeed(), ownSpeed);
        // Two small aliens, a big one and a crate along the way; a touch would kill an alien too, so each must
        // die while he is still clear of it.
        std::vector<Alien*> aliens;
        // All within the spawner's window ahead of him, which ends 34 units ahead.
        for (auto [name, x] : {std::pair{"StaticEnemy", -14.0f}, std::pair{"StaticEnemy2", -4.0f},
                               std::pair{"BigStaticEnemy", 6.0f}}) {
            auto* alien = dynamic_cast<Alien*>(ObjectSpawner::Instance()->SpawnLevelObject(name, {X0 + x, 0.0f}));
            ASSERT_NE(alien, nullptr) << name;
            aliens.push_back(alien);
        }
        auto crate = std::make_unique<Breakable>();
        Breakable* target = crate.get();
        owned.push_back(std::move(crate));
        target->Reset();
        physics::Body* box = world->GetBody();
        box->Setup();
        physics::Shape* shape = world->GetShape();
        shape->SetupBox({-0.6f, 0.0f}, {0.6f, 1.5f}, 0.0f);
        box->AddShape(shape);
        box->Init({X0 + 18.0f, 0.0f}, 0.0f, {1.0f, 1.0f});
        box->SetStatic(true);
        box->SetCategory(Game::OBSTACLE_DESTROYABLE);
        box->SetMask(Game::BULLET | Game::PLAYER);
        box->SetUserData(target);
        world->AddBody(box);
        bodies.push_back(box);
        target->box = box;

        ResetClock();
        std::vector<float> clearance(aliens.size(), -1.0f);
        for (int frame = 0; frame < 240 && hero->GetPosition().x < X0 + 30.0f; ++frame) {
            Frame();
            for (std::size_t a = 0; a < aliens.size(); ++a) {
                if (clearance[a] < 0.0f && !aliens[a]->IsAlive()) {
                    clearance[a] = aliens[a]->GetPosition().x - hero->GetPosition().x;
                }
            }
        }
        EXPECT_GT(hero->GetPosition().x, X0 + 30.0f) << "he was held up";
        EXPECT_TRUE(hero->IsPlaying());
        for (std::size_t a = 0; a < aliens.size(); ++a) {
            EXPECT_GT(clearance[a], 1.0f) << "alien " << a << " died at " << clearance[a] << " from him";
        }
        EXPECT_FALSE(target->damages.empty()) << "the crate was not struck";
        EXPECT_EQ(SectionSpawner::Instance()->GetOffsetX(), layingFrom) << "a section was laid while he ran";
        // The fallen have gone back to their pool by now, and a record there may not be touched: its next spawn
        // would come out already leaving. Only those still standing are sent away.
        for (Alien* alien : aliens) {
            if (alien->IsAlive()) alien->MarkUnspawn();
        }
        game->GetGameCamera()->UnsetFollowTarget();
        hero->Unspawn();
        heroes.clear();
        GameTestPeer::SetPlayer(*game, nullptr);
        speeds.SetBaseSpeed(0.0f);
        world->RemoveBody(box);
        bodies.clear();
        Frame();
    }
}

}  // namespace
}  // namespace gromble::test
