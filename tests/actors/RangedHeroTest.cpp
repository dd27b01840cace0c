// The three gunners spawned from the game's own data on a strip of real ground, the frames driven as a run drives
// them: what their line of fire sees, what they fire and when, their dash weapons, and each clearing a short
// stretch of aliens and a crate.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ActorCourse.h"
#include "actors/Agent.h"
#include "actors/Alien.h"
#include "actors/Character.h"
#include "actors/Commando.h"
#include "actors/GunBullet.h"
#include "actors/LaserBeam.h"
#include "actors/RoboCop.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "progression/RunRecord.h"

namespace gromble::test {
namespace {

using physics::Vector2;

constexpr float X0 = 7000.0f;

// An obstacle or enemy the gunners can aim at; it counts its hits.
class Target : public Character {
public:
    int hits = 0;
    // Both arguments are ignored, so a hit counts as one whatever damage it carries.
    bool GetHit(int, const physics::CollisionInfo&) override {
        ++hits;
        return false;
    }
};

class RangedHeroTest : public ActorCourseTest {
protected:
    RangedHeroTest() : ActorCourseTest(X0) {}
    // Runs before the base fixture is taken down. The hero is null when a test has already
    // unspawned him itself.
    void TearDown() override {
        for (auto& target : targets) target->Unspawn();
        if (hero != nullptr) hero->MarkUnspawn();
        ActorCourseTest::TearDown();
    }

    // The named hero from the game's data, standing still at (X0 + x, 0) as the run's hero.
    template <class T>
    T* SpawnHero(const char* name, float x = 0.0f) {
        // The member is set before the kind is checked, so TearDown still retires a hero whose
        // cast failed.
        hero = ObjectSpawner::Instance()->SpawnPlayer(name, {X0 + x, 0.0f});
        auto* typed = dynamic_cast<T*>(hero);
        EXPECT_NE(typed, nullptr) << name << " is not his own kind";
        if (typed == nullptr) return nullptr;
        GameTestPeer::SetPlayer(*game, hero);
        // Both speeds have to be zero: with only the current one cleared he would speed up again
        // towards his target speed, and the distances to the targets would no longer hold.
        hero->SetTargetSpeed(0.0f);
        hero->SetSpeed(0.0f);
        return typed;
    }
    // The box is centred on the given point, so a half size of {0.5, 2} at height 5 reaches from 3
    // to 7. The category decides what the gunners take it for.
    Target* AddTarget(int category, float x, float y, Vector2 half = {0.5f, 0.5f}) {
        const nlohmann::json document = {
            {"$type", "ObjectDef"},
            {"templatePath", "TestTarget"},
            {"shapes", {{{"kind", "BOX"}, {"min", {-half.x, -half.y}}, {"max", {half.x, half.y}}, {"radius", 0}}}},
            {"minDisplay", {-half.x, -half.y}},
            {"maxDisplay", {half.x, half.y}},
            {"hasEnvMapper", false}};
        // Init gets only a raw pointer to the definition, so the fixture keeps the definition for
        // as long as the target.
        definitions.push_back(ObjectDef::FromJson(document));
        auto target = std::make_unique<Target>();
        target->Reset();
        target->Init(engine::SceneObject::Create("TestTarget"), definitions.back().get(), {-half.x, -half.y}, half,
                     {X0 + x, y}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        target->GetBody()->SetCategory(category);
        // Only bullets are in the mask, so a target is not set up to collide with the hero or the
        // ground.
        target->GetBody()->SetMask(Game::BULLET);
        targets.push_back(std::move(target));
        return targets.back().get();
    }
    // The live shots of that template, oldest first.
    static std::vector<GunBullet*> Shots(const std::string& name) {
        std::vector<GunBullet*> found;
        for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node != nullptr;
             node = node->Next()) {
            // A shot marked for unspawning can still be in the list, so it is skipped here and
            // does not count as live.
            if (node->value->GetName() != name || node->value->NeedUnspawn()) continue;
            if (auto* shot = dynamic_cast<GunBullet*>(node->value)) found.push_back(shot);
        }
        return found;
    }
    // The record is a running total, so tests compare it with a value taken beforehand.
    static int Kills() { return RunRecord::Instance().Get(RecordElement::ENEMY_KILL); }
    // Frames of a run: the physics step of the hero and every moving object, then his animation and its events.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            game->Run();
            // Frames also run after a test has dropped its hero, hence the null checks here and
            // below.
            if (hero != nullptr) hero->Update(dt);
            // The animations step as a frame steps them; the spawner's pass would retire the course, which lies
            // far from the view.
            engine::Animator::StepAll(dt, dt);
            if (hero != nullptr) hero->PostUpdate();
        }
    }
    void FullGauge() { hero->SetDashValue(static_cast<float>(hero->GetDashValueMax())); }

    Player* hero = nullptr;
    // Declared before the targets so that it is destroyed after them, as they were initialised
    // with pointers into it.
    std::vector<std::shared_ptr<ObjectDef>> definitions;
    // Held by pointer so that the addresses AddTarget hands out stay valid when the vector grows.
    std::vector<std::unique_ptr<Target>> targets;
};

TEST_F(RangedHeroTest, TheLineOfFireSeesTheFirstThingAheadAndARockHidesWhatIsBehindIt) {
    struct Thing {
        int category;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<Thing> things;
        bool seen;
    };
    const Case cases[] = {
        {"an alien ahead", {{Game::ENEMY, 8.0f}}, true},
        {"a crate ahead", {{Game::OBSTACLE_DESTROYABLE, 8.0f}}, true},
        {"a rock before the alien", {{Game::OBSTACLE_NON_DESTROYABLE, 4.0f}, {Game::ENEMY, 8.0f}}, false},
        {"a rock behind the alien", {{Game::ENEMY, 8.0f}, {Game::OBSTACLE_NON_DESTROYABLE, 10.0f}}, true},
        {"an alien beyond his range", {{Game::ENEMY, 17.0f}}, false},
        {"an alien behind him", {{Game::ENEMY, -4.0f}}, false},
        {"a pickup ahead", {{Game::PICKUP, 8.0f}}, false},
        {"nothing", {}, false},
    };
    Commando* commando = SpawnHero<Commando>("Commando");
    ASSERT_NE(commando, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Target*> placed;
        // All things stand at height 1, in one line, so that only their order and distance decide
        // what is seen.
        for (const Thing& thing : c.things) placed.push_back(AddTarget(thing.category, thing.x, 1.0f));
        // No frame runs in this test, so the answer comes from the bodies as placed and no shot is
        // fired.
        EXPECT_EQ(commando->HasEnemiesInRange(), c.seen);
        // One commando serves all the cases and the targets live until TearDown, so their bodies
        // must leave the world here or the next case would still see them.
        for (Target* target : placed) target->GetBody()->SetEnabled(false);
        for (Target* target : placed) Game::Instance()->RemoveBody(target->GetBody());
    }
}

TEST_F(RangedHeroTest, EachGunnerClearsAliensAndACrateAheadWithHisOwnWeapon) {
    struct Case {
        const char* name;
        const char* shot;
        bool pierces;
    };
    const Case cases[] = {
        {"Commando", "Bullet", false},
        {"RoboCop", "BulletBlue", false},
        {"Agent", "Bullet", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero = SpawnHero<Player>(c.name);
        ASSERT_NE(hero, nullptr);
        // Taken anew for each gunner, since the kills of the one before stay in the record.
        const int kills = Kills();
        auto* near = dynamic_cast<Alien*>(ObjectSpawner::Instance()->SpawnLevelObject("StaticEnemy2", {X0 + 7.0f, 0.0f}));
        auto* far = dynamic_cast<Alien*>(ObjectSpawner::Instance()->SpawnLevelObject("BigStaticEnemy", {X0 + 10.0f, 0.0f}));
        ASSERT_NE(near, nullptr);
        ASSERT_NE(far, nullptr);
        // 90 frames are three seconds, so a frame is about 1/30 s.
        Frame(90);
        EXPECT_EQ(Kills(), kills + 2) << "both aliens fell to his shots, three seconds after he began";
        EXPECT_LT(hero->GetPosition().x, X0 + 1.0f) << "he stood where he was";
        // With the way clear a crate in his line is shot at too.
        Target* crate = AddTarget(Game::OBSTACLE_DESTROYABLE, 9.0f, 1.0f);
        Frame(45);
        EXPECT_GE(crate->hits, 1);
        // Shots still in flight are checked for piercing. None may be in the air at this very
        // frame, and then the hits on the crate show that he fired.
        bool sawShot = false;
        for (GunBullet* shot : Shots(c.shot)) {
            sawShot = true;
            EXPECT_EQ(shot->IsGoThrough(), c.pierces);
        }
        EXPECT_TRUE(sawShot || crate->hits > 0);
        // The crate object stays in the fixture until TearDown, so its body is switched off to
        // leave the next gunner's line clear.
        crate->GetBody()->SetEnabled(false);
        hero->Unspawn();
        // The game and the fixture both let go of the unspawned hero before the next frame, which
        // then runs without one.
        GameTestPeer::SetPlayer(*game, nullptr);
        hero = nullptr;
        Frame();
    }
}

TEST_F(RangedHeroTest, CommandoFiresThreeBlindInHisDashAndOnlyTheMiddleShotTakesTheBonus) {
    Commando* commando = SpawnHero<Commando>("Commando");
    ASSERT_NE(commando, nullptr);
    Frame(20);
    EXPECT_TRUE(Shots("Bullet").empty()) << "nothing ahead, nothing fired";
    // The factor of 2 makes the aimed bullet's damage 2, while the side bullets keep 1.
    commando->StartDamageBonus(2.0f, 30.0f);
    FullGauge();
    commando->Dash();
    Frame(2);
    ASSERT_TRUE(commando->IsDashing());
    EXPECT_TRUE(commando->HasTripleBullet());
    Frame(10);
    const std::vector<GunBullet*> fired = Shots("Bullet");
    ASSERT_GE(fired.size(), 3u);
    // One shot adds three bullets at once, so a remainder would mean that a bullet is missing or
    // was fired singly.
    EXPECT_EQ(fired.size() % 3, 0u);
    // Each shot: the aimed bullet, then the two at plus and minus 25 degrees.
    EXPECT_EQ(fired[0]->GetDamage(), 2);
    EXPECT_EQ(fired[1]->GetDamage(), 1);
    EXPECT_EQ(fired[2]->GetDamage(), 1);
    for (GunBullet* shot : fired) EXPECT_FLOAT_EQ(shot->GetLifetime(), Commando::TRIPLE_BULLET_LIFETIME);
    // The second bullet goes up and the third down, so the difference is positive only if they
    // come in that order.
    const float spread = fired[1]->GetBody()->GetVelocity().y - fired[2]->GetBody()->GetVelocity().y;
    EXPECT_GT(spread, 0.0f);
    // The limit of 200 frames keeps the loop from running forever should the dash not end.
    for (int i = 0; i < 200 && commando->IsDashing(); ++i) Frame();
    EXPECT_FALSE(commando->HasTripleBullet());
}

TEST_F(RangedHeroTest, RoboCopsDashFiresOneBeamAtATimeThatTravelsWithHim) {
    RoboCop* robo = SpawnHero<RoboCop>("RoboCop");
    ASSERT_NE(robo, nullptr);
    FullGauge();
    robo->Dash();
    Frame();
    ASSERT_TRUE(robo->IsDashing());
    // The timer starts short of a full period by the offset: with 1.5 and 0.05 it would read about
    // 1.45. The tolerance of 0.04 covers the one frame of about 0.033 s already run.
    EXPECT_NEAR(robo->GetLaserTimer(), RoboCop::LASER_PERIOD - RoboCop::LASER_OFFSET_TIME, 0.04f);
    Frame(3);
    LaserBeam* first = robo->GetLaserBeam();
    ASSERT_NE(first, nullptr) << "the first beam comes 0.05 s into the dash";
    EXPECT_TRUE(Shots("BulletBlue").empty()) << "no bullets while dashing";
    Frame(5);
    // The gap is measured once the beam is out and compared five frames later. The check on his
    // own position afterwards rules out that it held merely because both stood still.
    const Vector2 gap = first->GetPosition() - robo->GetPosition();
    Frame(5);
    EXPECT_NEAR((first->GetPosition() - robo->GetPosition()).x, gap.x, 0.05f) << "the beam keeps to his chest";
    EXPECT_GT(robo->GetPosition().x, X0 + 5.0f);
    // Gone by itself after 0.74 s, the next one 1.5 s after the first.
    Frame(20);
    // 34 frames, about 1.13 s, have passed since the dash began. The first beam ended near 0.05 +
    // 0.74 = 0.79 s and the second is due near 1.55 s, so this falls between them.
    EXPECT_EQ(robo->GetLaserBeam(), nullptr);
    Frame(25);
    // About 1.97 s in, the second beam should be out, but only if the dash has lasted this long.
    if (robo->IsDashing()) {
        EXPECT_NE(robo->GetLaserBeam(), nullptr);
    }
    robo->Unspawn();
    GameTestPeer::SetPlayer(*game, nullptr);
    hero = nullptr;
    Frame();
    // Either sign counts as gone: the beam is marked for unspawning, or it has already lost its
    // scene node.
    EXPECT_TRUE(first->NeedUnspawn() || first->GetSceneNode() == nullptr);
}

TEST_F(RangedHeroTest, AgentsShotsPierceHisLaterShotsFollowHisGunAndHeDoesNotShootWhileDashing) {
    Agent* agent = SpawnHero<Agent>("Agent");
    ASSERT_NE(agent, nullptr);
    // Called directly, with no frames between, so the list holds exactly the straight shot and
    // then the aimed one.
    agent->Shoot(0);
    agent->Shoot(3);
    std::vector<GunBullet*> fired = Shots("Bullet");
    ASSERT_EQ(fired.size(), 2u);
    for (GunBullet* shot : fired) EXPECT_TRUE(shot->IsGoThrough());
    // Lifetime times speed gives the reach of 15 units; at 30 units a second, for example, a shot
    // would live 0.5 s.
    EXPECT_NEAR(fired[0]->GetLifetime(), 15.0f / fired[0]->GetSpeed(), 1e-4f) << "straight shots fly to his range";
    EXPECT_FLOAT_EQ(fired[1]->GetLifetime(), Agent::AIMED_SHOT_LIFETIME);
    EXPECT_FLOAT_EQ(fired[0]->GetBody()->GetVelocity().y, 0.0f);
    // These two shots are cleared away so that the later check for an empty list speaks only of
    // the dash.
    for (GunBullet* shot : fired) shot->MarkUnspawn();
    Frame();

    AddTarget(Game::ENEMY, 6.0f, 1.2f);
    FullGauge();
    agent->Dash();
    Frame(20);
    ASSERT_TRUE(agent->IsDashing());
    EXPECT_TRUE(Shots("Bullet").empty()) << "an alien in line, and still no shot in the dash";
}

TEST_F(RangedHeroTest, AGunnerSlammingDownHoldsHisFireUntilHeLands) {
    Commando* commando = SpawnHero<Commando>("Commando");
    ASSERT_NE(commando, nullptr);
    commando->SetPosition({X0, 4.0f});
    // Reaches from height 3 to 7, tall enough to stay ahead of him over much of the fall, so that
    // he has something to shoot at.
    AddTarget(Game::ENEMY, 8.0f, 5.0f, {0.5f, 2.0f});
    // He has to be in the air before the slam is asked for, so the jump gets a frame of its own.
    commando->Jump();
    Frame();
    commando->JumpDown();
    Frame();
    ASSERT_TRUE(commando->IsFastFalling());
    // A shot would set his gun's timer again; once it has run out it stays out for the whole fall.
    bool ready = false;
    int shotsWhileFalling = 0;
    for (int i = 0; i < 60 && commando->IsFastFalling(); ++i) {
        Frame();
        // Tested before ready is updated, so time left over from an earlier shot is not counted.
        // Readings of 0.1, 0, 0 give no shot, while 0.1, 0, 0.3 give one.
        if (ready && commando->GetFireTimer() > 0.0f) ++shotsWhileFalling;
        ready = ready || commando->GetFireTimer() <= 0.0f;
    }
    // Without this the count of zero would prove nothing, since a timer that ran through the whole
    // fall would also leave it at zero.
    EXPECT_TRUE(ready);
    EXPECT_EQ(shotsWhileFalling, 0);
}

}  // namespace
}  // namespace gromble::test
