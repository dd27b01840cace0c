// The auras of an invincible hero: which one he wears for each way of moving, their colours, and their way back
// to the spawner's pools, on the game's own aura templates.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ActorCourse.h"
#include "actors/Player.h"
#include "actors/PlayerShield.h"
#include "core/TemplatePool.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"

namespace gromble::test {
namespace {

constexpr float X0 = 3000.0f;

// A hero kind that may do without the streaks of its dash.
class AuraHero : public Player {
public:
    bool dashShield = true;
    bool HasDashShieldEffect() const override { return dashShield; }
};

class PlayerAurasTest : public ActorCourseTest {
protected:
    PlayerAurasTest() : ActorCourseTest(X0) {}
    void SetUp() override {
        ActorCourseTest::SetUp();
        if (HasFatalFailure()) return;
        // The game warms its pools one a frame after the start; the counts below need the aura pools in use.
        auto inUse = [](const char* aura) {
            const auto data = ObjectSpawner::Instance()->GetGenericTemplate(aura);
            return data && data->pool && data->pool->GetActiveRefCount() > 0;
        };
        ASSERT_TRUE(harness.RunUntil([&] { return inUse(Player::SHIELD_AURA) && inUse(Player::DASH_AURA); }, 1200));
    }

    // Frames until the world has taken one more simulation step (a step is longer than a frame).
    void Step() {
        const float before = world->GetRunTime();
        for (int i = 0; i < 10 && world->GetRunTime() <= before; ++i) Frame();
    }

    AuraHero* SpawnHero() {
        auto hero = std::make_unique<AuraHero>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("TestHero"), heroDefinition.get(), heroDefinition->minDisplay,
                   heroDefinition->maxDisplay, {X0 - 30.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        AuraHero* raw = hero.get();
        owned.push_back(std::move(hero));
        GameTestPeer::SetPlayer(*game, raw);
        return raw;
    }
    void Leave(Player* hero) {
        hero->Unspawn();
        GameTestPeer::SetPlayer(*game, nullptr);
        Frame();
    }
    static int Idle(const char* aura) {
        const auto data = ObjectSpawner::Instance()->GetGenericTemplate(aura);
        return data && data->pool ? data->pool->GetAvailableObjects() : -1;
    }
    static const char* Worn(const Player& hero) {
        if (hero.GetShieldEffect() != nullptr && hero.GetDashEffect() != nullptr) return "both";
        if (hero.GetShieldEffect() != nullptr) return "shield";
        if (hero.GetDashEffect() != nullptr) return "dash";
        return "none";
    }
};

TEST_F(PlayerAurasTest, TheAuraFollowsInvincibilityAndTheKindOfDash) {
    struct Case {
        const char* name;
        bool invincible;
        int dash;  // -1 none, 0 his own, 1 the helicopter's
        bool dashShield;
        const char* worn;
    };
    const Case cases[] = {
        {"running", false, -1, true, "none"},
        {"running invincible", true, -1, true, "shield"},
        {"his own dash", false, 0, true, "dash"},
        {"his own dash, a kind without streaks", false, 0, false, "none"},
        {"the helicopter's dash", false, 1, true, "shield"},
        {"the helicopter's dash, a kind without streaks", false, 1, false, "shield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int shieldsIdle = Idle(Player::SHIELD_AURA);
        const int dashesIdle = Idle(Player::DASH_AURA);
        AuraHero* hero = SpawnHero();
        hero->dashShield = c.dashShield;
        Frame(2);
        if (c.invincible) hero->StartInvincible(5.0f);
        // Short enough that the helicopter's speed keeps him over the course.
        if (c.dash >= 0) hero->StartDash(c.dash == 1 ? 0.25f : 0.5f, c.dash);
        Step();
        EXPECT_STREQ(Worn(*hero), c.worn);

        // Worn at his middle, in his colours: the pulse swings the blend from the first to the second.
        engine::SceneObject* aura = hero->GetShieldEffect() != nullptr ? hero->GetShieldEffect() : hero->GetDashEffect();
        if (aura != nullptr) {
            EXPECT_EQ(aura->GetTransform().Parent(), hero->GetTransform());
            const engine::Vector3 at = aura->GetTransform().LocalPosition();
            EXPECT_FLOAT_EQ(at.x, hero->GetCenterOffset().x);
            EXPECT_FLOAT_EQ(at.y, hero->GetCenterOffset().y);
            EXPECT_FLOAT_EQ(at.z, 0.0f);
            auto* shield = aura->GetComponent<PlayerShield>();
            ASSERT_NE(shield, nullptr);
            ASSERT_NE(shield->material, nullptr);
            EXPECT_EQ(shield->color, engine::Color(1, 0, 0, 1));
            EXPECT_EQ(shield->color2, engine::Color(0, 0, 1, 1));
            Frame(18);  // a quarter of the way into the pulse
            const engine::Color shown = shield->material->GetColor("_Color");
            EXPECT_NEAR(shown.r, 1.0f - shield->colorRatio, 1e-5f);
            EXPECT_NEAR(shown.b, shield->colorRatio, 1e-5f);
            EXPECT_GT(shield->colorRatio, 0.2f);
            EXPECT_LT(shield->colorRatio, 0.8f);
        }

        // Invincibility over, the aura fades out on him and goes back to its pool by itself.
        hero->StopInvincible();
        Step();
        EXPECT_STREQ(Worn(*hero), "none");
        Frame(30);
        EXPECT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle);
        EXPECT_EQ(Idle(Player::DASH_AURA), dashesIdle);
        Leave(hero);
    }
}

TEST_F(PlayerAurasTest, ADashSwapsTheBubbleForItsStreaksAndTheBubbleComesBackAfterIt) {
    const int shieldsIdle = Idle(Player::SHIELD_AURA);
    AuraHero* hero = SpawnHero();
    Frame(2);
    hero->StartInvincible(10.0f);
    Step();
    ASSERT_STREQ(Worn(*hero), "shield");
    EXPECT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle - 1);
    // The bubble is handed back at once, without its fade.
    hero->StartDash(0.3f, 0);
    Step();
    EXPECT_STREQ(Worn(*hero), "dash");
    EXPECT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle);
    // Still invincible after the dash: the bubble again, and the streaks back in their pool at once.
    const int dashesIdle = Idle(Player::DASH_AURA);
    ASSERT_TRUE(harness.RunUntil([&] { return !hero->IsDashing(); }, 60));
    Step();
    EXPECT_STREQ(Worn(*hero), "shield");
    EXPECT_EQ(Idle(Player::DASH_AURA), dashesIdle + 1);
    Leave(hero);
    EXPECT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle);
}

TEST_F(PlayerAurasTest, AnAuraStillFadingLeavesWithTheHeroAndClearEffectDropsBothAtOnce) {
    const int shieldsIdle = Idle(Player::SHIELD_AURA);
    AuraHero* hero = SpawnHero();
    Frame(2);
    hero->StartInvincible(10.0f);
    Step();
    hero->StopInvincible();
    Step();
    ASSERT_STREQ(Worn(*hero), "none");
    ASSERT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle - 1) << "the bubble is fading on him";
    Leave(hero);
    EXPECT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle);

    hero = SpawnHero();
    Frame(2);
    hero->StartInvincible(10.0f);
    Step();
    ASSERT_STREQ(Worn(*hero), "shield");
    hero->ClearEffect();
    EXPECT_STREQ(Worn(*hero), "none");
    EXPECT_EQ(Idle(Player::SHIELD_AURA), shieldsIdle);
    Leave(hero);
}

TEST_F(PlayerAurasTest, AHeroWithoutAPictureTakesNoColourMix) {
    // The course's hero has no skeleton, hence no material: the mix is refused and his frames go on untouched.
    AuraHero* hero = SpawnHero();
    ASSERT_EQ(hero->GetMaterial(), nullptr);
    for (const int type : {0, 1}) {
        hero->SetColorMix(0.15f, type);
        for (int i = 0; i < 12; ++i) hero->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(hero->GetMaterial(), nullptr);
    Leave(hero);
}

}  // namespace
}  // namespace gromble::test
