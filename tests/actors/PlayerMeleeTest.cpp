// The hero's animation layers and melee: set-up from a fixture clip set, the clips that follow one another, the
// hit-box bodies and what they hit, and the prediction that tells whether an attack would meet anything.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ActorCourse.h"
#include "actors/Alien.h"
#include "actors/AnimationExtraInfo.h"
#include "actors/Player.h"
#include "core/GameFixture.h"
#include "core/GraphicProfiler.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "physics/World.h"
#include "progression/RunRecord.h"

namespace gromble::test {
namespace {

using physics::Vector2;
using Action = Player::ActionType;

constexpr float X0 = 4000.0f;

// "Push" boxes two bodies at frame 3 (the first of them with two rectangles), then one at frame 6; the kind's
// own "Slash" only boxes at frame 31, after a whole second.
const char* CLIPS = R"({"clips": [
    {"name": "Attack_Idle", "numFrames": 30, "fps": 30, "isLoop": true,
     "events": [{"frame": 1, "funcName": "CanCancelAttack"}]},
    {"name": "Push", "numFrames": 12, "fps": 30,
     "hitBoxes": [{"frame": 3, "shapes": [{"bodyId": 0, "min": [0.5, 0.5], "max": [1.5, 1.5]},
                                          {"bodyId": 0, "min": [0.5, 1.5], "max": [1.0, 2.0]},
                                          {"bodyId": 1, "min": [-1.0, 0.0], "max": [-0.5, 0.5]}]},
                  {"frame": 6, "shapes": [{"bodyId": 0, "min": [0.6, 0.4], "max": [2.0, 1.0]}]}],
     "properties": [{"name": "Damage", "value": "3"}, {"name": "MeleeDetectFrame", "value": "4"}]},
    {"name": "Slash", "numFrames": 40, "fps": 30,
     "hitBoxes": [{"frame": 31, "shapes": [{"bodyId": 2, "min": [0, 0], "max": [1, 1]}]}],
     "properties": [{"name": "MeleeDetectFrame", "value": "32"}]}]})";

// A close-combat kind: the base clips and a slash of its own.
class Fighter : public Player {
public:
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override {
        Player::PopulateAttackClipInfos(clipInfos, mapping);
        const auto slash = mapping.find("Slash");
        clipInfos.push_back({"Slash", slash != mapping.end() ? slash->second : nullptr});
    }
    const std::vector<int>& ShapeCounts() const { return attackHitBoxShapeCounts; }
};

// Something an attack may meet: a static box of a category, at a place, that counts its hits.
class Target : public LevelObject {
public:
    bool GetHit(int damage, const physics::CollisionInfo& info) override {
        (void)info;
        damages.push_back(damage);
        return false;
    }
    std::vector<int> damages;
};

class PlayerMeleeTest : public ActorCourseTest {
protected:
    PlayerMeleeTest() : ActorCourseTest(X0) {}
    void SetUp() override {
        ActorCourseTest::SetUp();
        clips = AnimationExtraInfo::FromJson(nlohmann::json::parse(CLIPS));
    }

    Fighter* SpawnFighter(int modelLevel = 1) {
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, modelLevel);
        auto hero = std::make_unique<Fighter>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("Fighter"), heroDefinition.get(), heroDefinition->minDisplay,
                   heroDefinition->maxDisplay, {X0, 0.0f}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        hero->InitAnimationExtraInfo(clips);
        Fighter* raw = hero.get();
        owned.push_back(std::move(hero));
        GameTestPeer::SetPlayer(*game, raw);
        return raw;
    }
    Target* AddTarget(int category, Vector2 at) {
        auto target = std::make_unique<Target>();
        target->Reset();
        physics::Body* body = world->GetBody();
        body->Setup();
        physics::Shape* shape = world->GetShape();
        shape->SetupBox({-0.5f, 0.0f}, {0.5f, 1.0f}, 0.0f);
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
    void Steps(Player* hero, int count) {
        for (int i = 0; i < count; ++i) {
            world->Run();
            hero->PostRun(dt);
        }
    }
    void RemoveTargets() {
        for (physics::Body* body : bodies) world->RemoveBody(body);
        bodies.clear();
    }
    // Push's first entry on the bodies, as its clip reaching frame 3 would give it, after the clip started.
    void Strike(Fighter* hero) {
        hero->SetAttackName("Push", true);
        hero->Update(dt);
        hero->UpdateAttackHitBoxes(clips->clips[1].hitBoxes[0].shapes);
    }

    std::shared_ptr<AnimationExtraInfo> clips;
    std::vector<physics::Body*> bodies;
};

TEST_F(PlayerMeleeTest, SetUpBuildsTheLayersHitBoxBodiesAndPredictionData) {
    Fighter* hero = SpawnFighter(1);
    ASSERT_NE(hero->GetAttackActionController(), nullptr);
    ASSERT_NE(hero->GetFaceActionController(), nullptr);
    const auto& attacks = hero->GetAttackActionController()->GetClipInfos();
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0].animName, "Attack_Idle");
    EXPECT_EQ(attacks[1].animName, "Push");
    EXPECT_EQ(attacks[2].animName, "Slash");
    EXPECT_EQ(hero->GetActionController()->GetClipInfos().size(), 15u);
    EXPECT_EQ(hero->GetFaceActionController()->GetClipInfos().size(), 4u);

    // Three bodies; the first needs two shapes for Push's first entry.
    ASSERT_EQ(hero->GetAttackHitBoxBodies().size(), 3u);
    EXPECT_EQ(hero->ShapeCounts(), (std::vector<int>{2, 1, 1}));
    for (const physics::Body* body : hero->GetAttackHitBoxBodies()) {
        EXPECT_EQ(body->GetCategory(), Game::BULLET);
        EXPECT_EQ(body->GetMask(), 52);
        EXPECT_TRUE(body->IsSensor());
        EXPECT_FALSE(body->IsStatic());
        EXPECT_FALSE(body->IsEnabled());
        EXPECT_EQ(body->GetGravityScale(), 0.0f);
        EXPECT_EQ(body->GetPosition().x, X0);
    }

    // The union of the boxes at the detection frame, when they are there, and the whole seconds before them.
    const auto& detect = hero->GetMeleeAttackDetectInfos();
    ASSERT_EQ(detect.size(), 2u);
    const Player::MeleeAttackDetectInfo& push = detect.at("Push");
    EXPECT_EQ(push.min.x, -1.0f);
    EXPECT_EQ(push.min.y, 0.0f);
    EXPECT_EQ(push.max.x, 1.5f);
    EXPECT_EQ(push.max.y, 2.0f);
    EXPECT_FLOAT_EQ(push.hitTime, 4.0f / 30.0f);
    EXPECT_EQ(push.prepareTime, 0.0f);
    EXPECT_EQ(detect.at("Slash").prepareTime, 1.0f);

    // Low quality has no face layer; the hero still plays.
    Fighter* plain = SpawnFighter(0);
    EXPECT_EQ(plain->GetFaceActionController(), nullptr);
    EXPECT_NE(plain->GetAttackActionController(), nullptr);
}

TEST_F(PlayerMeleeTest, EndedClipsHandOverAndAnAttackStartsClean) {
    // The test hero's animator has none of these clips: each counts as ended at once, so the follow-ups show
    // from one frame to the next, and a revival drop waiting for its clip ends.
    Fighter* hero = SpawnFighter();
    struct Case {
        Action played;
        Action next;
    };
    const Case cases[] = {
        {Action::JUMP, Action::FALL},          {Action::LAND, Action::RUN},
        {Action::SLAM_LAND, Action::RUN},      {Action::SLAM_JUMP, Action::SLAM_FALL},
        {Action::REVIVE, Action::UFO_LOCK},    {Action::DASH, Action::DASH},
        {Action::ATTACK_UFO, Action::ATTACK_UFO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.played));
        hero->SetActionType(c.played, true);
        hero->Update(dt);
        hero->PostUpdate();
        hero->Update(dt);
        EXPECT_EQ(hero->GetActionController()->GetCurrentClipId(), static_cast<int>(c.next));
    }
    EXPECT_TRUE(hero->UpdateReincarnateDrop(dt));

    // An attack that ended goes back to holding the weapon; a new one takes its damage and is not cancellable.
    hero->ProcessAnimationEvent("CanCancelAttack", "");
    ASSERT_TRUE(hero->CanCancelAttack());
    hero->SetAttackName("Push", false);
    hero->Update(dt);
    EXPECT_EQ(hero->GetAttackDamage(), 3);
    EXPECT_FALSE(hero->CanCancelAttack());
    hero->PostUpdate();
    hero->Update(dt);
    EXPECT_EQ(hero->GetAttackActionController()->GetCurrentClipId(), 0);
    EXPECT_EQ(hero->GetAttackDamage(), 1);

    // Names the layer lacks do nothing; the events the hero knows are his.
    hero->SetAttackName("Kick", true);
    hero->Update(dt);
    EXPECT_EQ(hero->GetAttackActionController()->GetCurrentClipId(), 0);
    EXPECT_TRUE(hero->ProcessAnimationEvent("PlaySound", "Footstep"));
    EXPECT_FALSE(hero->ProcessAnimationEvent("Spin", ""));
}

TEST_F(PlayerMeleeTest, ACrateTouchedShovesWhenTheAttackLayerIsFree) {
    Fighter* hero = SpawnFighter();
    hero->Update(dt);
    hero->HitDestroyableObstacle();
    hero->Update(dt);
    ASSERT_EQ(hero->GetAttackActionController()->GetCurrentClipId(), 1);
    // Mid-shove it only starts again once the shove may be cancelled.
    hero->HitDestroyableObstacle();
    bool changed = true;
    hero->GetAttackActionController()->Update(changed);
    EXPECT_FALSE(changed);
    hero->ProcessAnimationEvent("CanCancelAttack", "");
    hero->HitDestroyableObstacle();
    hero->Update(dt);
    EXPECT_FALSE(hero->CanCancelAttack());
    EXPECT_EQ(hero->GetAttackActionController()->GetCurrentClipId(), 1);
}

TEST_F(PlayerMeleeTest, HitBoxesTakeTheRectanglesOfTheEntryReached) {
    Fighter* hero = SpawnFighter();
    Strike(hero);
    const auto& boxes = hero->GetAttackHitBoxBodies();
    EXPECT_TRUE(boxes[0]->IsEnabled());
    EXPECT_TRUE(boxes[0]->GetShape(0)->IsEnabled());
    EXPECT_TRUE(boxes[0]->GetShape(1)->IsEnabled());
    EXPECT_TRUE(boxes[1]->IsEnabled());
    EXPECT_FALSE(boxes[2]->IsEnabled());
    boxes[0]->Refresh();
    EXPECT_NEAR(boxes[0]->GetAABB().max.y, 2.0f, 1e-4f);

    // The next entry: one rectangle on the first body, the second shape and body off.
    hero->UpdateAttackHitBoxes(clips->clips[1].hitBoxes[1].shapes);
    EXPECT_TRUE(boxes[0]->IsEnabled());
    EXPECT_TRUE(boxes[0]->GetShape(0)->IsEnabled());
    EXPECT_FALSE(boxes[0]->GetShape(1)->IsEnabled());
    EXPECT_FALSE(boxes[1]->IsEnabled());
    // An empty entry, and a new attack clip, leave every body off.
    hero->UpdateAttackHitBoxes({});
    EXPECT_FALSE(boxes[0]->IsEnabled());
    Strike(hero);
    hero->SetAttackName("Slash", true);
    hero->Update(dt);
    for (const physics::Body* box : boxes) EXPECT_FALSE(box->IsEnabled());
}

TEST_F(PlayerMeleeTest, AHitBoxHitsEnemiesAndBreakablesOncePerOverlap) {
    struct Case {
        const char* name;
        int category;
        int hits;
        Vector2 at = {1.0f, 0.0f};  // under the first rectangle only
    };
    const Case cases[] = {
        {"enemy", Game::ENEMY, 1},
        // Each rectangle of a box is a shape of its own and meets the target on its own.
        {"enemy under both rectangles", Game::ENEMY, 2, {0.75f, 1.0f}},
        {"breakable", Game::OBSTACLE_DESTROYABLE, 1},
        {"breakable enemy", Game::OBSTACLE_DESTROYABLE | Game::ENEMY, 1},
        {"rock", Game::OBSTACLE_NON_DESTROYABLE, 0},
        {"ground", Game::ENVIRONMENT, 0},
        {"enemy shot", Game::ENEMY_BULLET, 0},
    };
    Fighter* hero = SpawnFighter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target* target = AddTarget(c.category, c.at);
        Strike(hero);
        Steps(hero, 5);
        ASSERT_EQ(static_cast<int>(target->damages.size()), c.hits);
        if (c.hits > 0) {
            EXPECT_EQ(target->damages.front(), 3);
        }
        RemoveTargets();
    }

    // A real alien under one rectangle: one hit of 3 on a big one leaves it standing however long the box stays on
    // it; a dead one lying there is not killed again.
    Alien* big = dynamic_cast<Alien*>(ObjectSpawner::Instance()->SpawnLevelObject("BigStaticEnemy", {X0 + 2.4f, 0.0f}));
    ASSERT_NE(big, nullptr);
    const int kills = RunRecord::Instance().Get(RecordElement::ENEMY_KILL);
    Strike(hero);
    Steps(hero, 6);
    EXPECT_EQ(big->GetHp(), 2);
    EXPECT_TRUE(big->IsAlive());
    big->CallEvent("Die");
    Strike(hero);
    Steps(hero, 2);
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::ENEMY_KILL), kills);
}

TEST_F(PlayerMeleeTest, ThePredictionLooksWhereTheBoxesWillBe) {
    struct Case {
        const char* name;
        const char* clip;
        int category;      // 0: nothing there
        float x;           // of the target, from the hero
        float heroSpeed;
        bool dead;         // an alien killed before
        bool answer;
    };
    const Case cases[] = {
        {"enemy in reach", "Push", Game::ENEMY, 1.0f, 0.0f, false, true},
        {"breakable in reach", "Push", Game::OBSTACLE_DESTROYABLE, 1.0f, 0.0f, false, true},
        {"rock in reach", "Push", Game::OBSTACLE_NON_DESTROYABLE, 1.0f, 0.0f, false, false},
        {"nothing", "Push", 0, 1.0f, 0.0f, false, false},
        {"enemy ahead, standing", "Push", Game::ENEMY, 2.5f, 0.0f, false, false},
        {"enemy ahead, running at it", "Push", Game::ENEMY, 2.5f, 20.0f, false, true},
        {"a dead alien", "Push", Game::ENEMY, 1.0f, 0.0f, true, false},
        {"a clip slower than a second", "Slash", Game::ENEMY, 0.5f, 0.0f, false, false},
        {"a clip without prediction", "Attack_Idle", Game::ENEMY, 1.0f, 0.0f, false, false},
    };
    Fighter* hero = SpawnFighter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Alien* alien = nullptr;
        if (c.dead) {
            alien = dynamic_cast<Alien*>(ObjectSpawner::Instance()->SpawnLevelObject("StaticEnemy", {X0 + c.x, 0.0f}));
            ASSERT_NE(alien, nullptr);
            alien->CallEvent("Die");
        } else if (c.category != 0) {
            AddTarget(c.category, {c.x, 0.0f});
        }
        hero->GetBody()->SetVelocity({c.heroSpeed, 0.0f});
        EXPECT_EQ(hero->CanDoMeleeAttack(c.clip), c.answer);
        RemoveTargets();
        if (alien != nullptr) alien->Move({X0 + 500.0f, 0.0f});
    }
}

}  // namespace
}  // namespace gromble::test
