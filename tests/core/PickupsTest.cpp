// What the hero picks up on the real game: medals paying into the save and the dash gauge, the power-ups and
// the boosters they start, the magnet pulling medals, and the rescue cage.

#include <cmath>
#include <string>

#include "StandingHeroFixture.h"
#include "actors/AirStrikeCaller.h"
#include "actors/Cage.h"
#include "actors/Medal.h"
#include "actors/PowerUp.h"
#include "physics/Body.h"
#include "progression/GameSave.h"

namespace gromble::test {
namespace {

// Active objects of that name anywhere in the loaded scenes (pooled effects sit below the pool root).
int ActiveNamed(const std::string& name) {
    int count = 0;
    // The lambda calls itself, so it needs a std::function with a name to capture. A plain auto
    // lambda could not refer to itself in its own body.
    std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& node) {
        // An inactive node ends the branch here, because nothing below it can be active in the
        // hierarchy either.
        if (!node.ActiveInHierarchy()) return;
        if (node.Name() == name) ++count;
        for (std::size_t i = 0; i < node.ChildCount(); ++i) walk(*node.Child(i));
    };
    const engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
        const engine::Scene& scene = *scenes.SceneAt(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) walk(*scene.Root(r));
    }
    return count;
}

using PickupsTest = StandingHeroTest;

// Payment is the medal's worth times the base multiplier times the booster, with the fraction
// dropped: 1 x 1.5 pays 1, 1 x 2 x 2 pays 4, and a big medal of 10 x 1 x 1.5 pays 15. The cases
// share one hero and one save, so each pass sets the effect level, multiplier and gauge again and
// compares against counts taken just before its spawn.
TEST_F(PickupsTest, MedalsPayTheirAmountTimesTheMultiplierCutToAWholeNumber) {
    struct Case {
        const char* medal;
        float base;
        float bonus;  // 0: no medal booster
        bool dashing;
        // Effect level of the game options; at 0 no Medal_Collect effect may appear.
        int effects;
        int paid;
        const char* sound;
    };
    const Case cases[] = {
        {"Medal", 1.0f, 0.0f, false, 1, 1, "medal"},
        {"Medal", 1.5f, 0.0f, false, 1, 1, "medal"},
        {"Medal", 2.0f, 0.0f, false, 1, 2, "medal"},
        {"Medal", 2.0f, 2.0f, false, 1, 4, "medal"},
        {"BigMedal", 1.0f, 1.5f, false, 0, 15, "coin"},
        // During a dash the medal still pays into the save, but the gauge is the dash's.
        {"BigMedal", 1.0f, 0.0f, true, 1, 10, "coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.medal) + " base " + std::to_string(c.base) + " bonus " + std::to_string(c.bonus) +
                     (c.dashing ? " dashing" : ""));
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, c.effects);
        hero->SetBaseMedalMultiplier(c.base);
        if (c.bonus > 0.0f) hero->StartMedalBonus(c.bonus, 30.0f);
        // Emptied first, so that the gauge afterwards equals exactly what this one medal added.
        hero->SetDashValue(0.0f);
        if (c.dashing) hero->StartDash(2.0f, 0);
        // Read after StartDash, so whatever the start of a dash does to the gauge is already
        // included and only the pickup lies between the two readings.
        const float gaugeBefore = hero->GetDashValue();
        const int balance = GameSave::Instance().MedalAmount();
        const int sounds = Sounds(c.sound);
        const int effectsBefore = ActiveNamed("Medal_Collect");

        Medal* medal = Spawn<Medal>(c.medal, game->GetPlayerCenterPosition());
        ASSERT_NE(medal, nullptr);
        // The wait looks at the save and not at the medal, because the payment is what the checks
        // below compare. It must come before them, since the contact needs at least one step to
        // happen.
        ASSERT_TRUE(WaitUntil([&] { return GameSave::Instance().MedalAmount() != balance; }, 30));
        EXPECT_EQ(GameSave::Instance().MedalAmount(), balance + c.paid);
        EXPECT_EQ(Sounds(c.sound), sounds + 1);
        // Compares two booleans: with effects on the count has to rise, at level 0 it must not.
        EXPECT_EQ(ActiveNamed("Medal_Collect") > effectsBefore, c.effects > 0);
        if (c.dashing) {
            EXPECT_LE(hero->GetDashValue(), gaugeBefore) << "a dash only drains the gauge";
        } else {
            // The gauge gains one unit per medal paid and stops at its maximum, so a payment of 15
            // adds 15 or fills the gauge, whichever is less.
            EXPECT_FLOAT_EQ(hero->GetDashValue(),
                            std::min(static_cast<float>(c.paid), static_cast<float>(hero->GetDashValueMax())));
        }
        // Several more steps of the same contact pay nothing more (a dash runs on to the level's own medals).
        Frame(10);
        if (!c.dashing) {
            EXPECT_EQ(GameSave::Instance().MedalAmount(), balance + c.paid);
        }

        if (c.dashing) {
            // The dash has to end before the base speed is set back to zero; the 60 frames after
            // that give the hero time to settle where he is.
            ASSERT_TRUE(WaitUntil([&] { return !hero->IsDashing(); }, 300));
            GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
            Frame(60);
        }
        // The booster's time is long; the next case starts without it.
        hero->StartMedalBonus(1.0f, 0.0f);
    }
}

// The medal starts about 16 units away and is pulled at speed 5, so it cannot reach the hero in
// the few frames this test runs. That leaves his death as the event that ends the steering.
TEST_F(PickupsTest, APulledMedalStopsBeingSteeredWhenTheHeroDies) {
    const physics::Vector2 at = game->GetPlayerPosition();
    Medal* medal = Spawn<Medal>("Medal", {at.x + 15.0f, at.y + 6.0f});
    ASSERT_NE(medal, nullptr);
    medal->SetLockToPlayer(5.0f);
    Frame(3);
    ASSERT_TRUE(game->KillPlayer());
    Frame();
    ASSERT_FALSE(game->IsPlayerAlive());
    const physics::Vector2 velocity = medal->GetBody()->GetVelocity();
    // A speed near 5 shows that the medal was really being pulled. Without this check a medal at
    // rest would pass the comparison below with zero equal to zero.
    EXPECT_GT(std::hypot(velocity.x, velocity.y), 4.0f);
    Frame(5);
    ASSERT_FALSE(game->IsPlayerAlive());
    EXPECT_FLOAT_EQ(medal->GetBody()->GetVelocity().x, velocity.x) << "it keeps its last velocity";
    EXPECT_FLOAT_EQ(medal->GetBody()->GetVelocity().y, velocity.y);
}

// Each pass spawns a pickup on the hero, waits until it is gone and then reads the booster state.
// Boosters from earlier passes may still be running, so the order of the table matters and a new
// row has to be placed with its times in mind.
TEST_F(PickupsTest, EachPowerUpStartsItsBoosterOnTheHeroAndGoes) {
    struct Case {
        const char* name;
        std::function<void(const Player&, const Player::BoosterState&)> check;
        const char* sound;  // empty: none of its own
        RecordElement record;
    };
    // The tolerance of 0.2 covers the countdown between the moment of collection and this check,
    // which may be some frames later.
    const auto near = [](float value, float expected) { EXPECT_NEAR(value, expected, 0.2f); };
    // Each booster keeps the longer of two times, so the shorter ones come first.
    const Case cases[] = {
        {"RocketBooster", [&](const Player& h, const Player::BoosterState& b) {
             EXPECT_TRUE(b.hasSpeedBoost);
             EXPECT_FLOAT_EQ(b.speedBoostAmount, 12.0f);
             near(b.speedBoostTime, 3.0f);
             EXPECT_TRUE(h.IsInvincible());
             near(h.GetInvincibleTime(), 3.0f);
         }, "", RecordElement::NONE},
        {"Shield", [&](const Player& h, const Player::BoosterState&) {
             EXPECT_TRUE(h.IsInvincible());
             // The rocket's invincibility has less than 3 seconds left by now, so the shield's 5
             // win. In the opposite order the rocket's check for 3 would find the shield's longer
             // time.
             near(h.GetInvincibleTime(), 5.0f);
         }, "powerup", RecordElement::NONE},
        {"DamageMultiplier", [&](const Player& h, const Player::BoosterState& b) {
             EXPECT_TRUE(b.hasDamageBonus);
             near(b.damageBonusTime, 10.0f);
             EXPECT_EQ(h.GetFinalDamage(3), 6);
         }, "", RecordElement::NONE},
        {"MedalMultiplier", [&](const Player& h, const Player::BoosterState& b) {
             EXPECT_TRUE(b.hasMedalBonus);
             near(b.medalBonusTime, 10.0f);
             EXPECT_FLOAT_EQ(h.GetMedalBonusMuliplier(), 2.0f);
         }, "", RecordElement::NONE},
        {"FrenzyBooster", [&](const Player& h, const Player::BoosterState& b) {
             EXPECT_TRUE(b.isInFrenzy);
             near(b.frenzyTime, 6.0f);
             // One unit of slack allows for what drains from the gauge between the pickup and this
             // check.
             EXPECT_GE(h.GetDashValue(), static_cast<float>(h.GetDashValueMax()) - 1.0f) << "the gauge filled";
         }, "powerup", RecordElement::GET_FRENZY},
        {"AirStrikeCaller", [&](const Player&, const Player::BoosterState& b) {
             EXPECT_TRUE(b.hasMedalLock);
             EXPECT_FLOAT_EQ(b.medalLockRadius, 7.0f);
             EXPECT_FLOAT_EQ(b.medalLockSpeed, 50.0f);
             near(b.medalLockTime, 3.5f);
         }, "powerup", RecordElement::GET_AIRSTRIKE},
        {"Magnet", [&](const Player&, const Player::BoosterState& b) {
             EXPECT_TRUE(b.hasMedalLock);
             // The pull started by the air strike may still be running with radius 7 and speed 50.
             // The new radius and speed replace those although they are smaller, while the time is
             // the longer of 8 and what is left of 3.5.
             EXPECT_FLOAT_EQ(b.medalLockRadius, 6.0f);
             EXPECT_FLOAT_EQ(b.medalLockSpeed, 20.0f);
             near(b.medalLockTime, 8.0f);
         }, "powerup", RecordElement::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sounds = std::string(c.sound).empty() ? 0 : Sounds(c.sound);
        const int records = Record(c.record);
        const int powerUps = Record(RecordElement::GET_POWER_UP);
        const int frenzies = Record(RecordElement::FRENZY);
        PowerUp* pickup = Spawn<PowerUp>(c.name, game->GetPlayerPosition());
        ASSERT_NE(pickup, nullptr);
        // A sensor reports contacts without pushing back, so the hero is not stopped by the
        // pickup.
        EXPECT_TRUE(pickup->GetBody()->IsSensor());
        ASSERT_TRUE(WaitUntil([&] { return Gone(pickup); }, 20)) << "never collected";
        c.check(*hero, hero->GetBoosterState());
        if (!std::string(c.sound).empty()) {
            EXPECT_EQ(Sounds(c.sound), sounds + 1);
        }
        if (c.record != RecordElement::NONE) {
            EXPECT_EQ(Record(c.record), records + 1);
            // The common counter rises together with the kind's own one. For rows with NONE the
            // test makes no claim about it.
            EXPECT_EQ(Record(RecordElement::GET_POWER_UP), powerUps + 1);
        }
        // FRENZY is counted apart from GET_FRENZY. It is compared in all rows, so a different
        // pickup that started a frenzy would be noticed here.
        EXPECT_EQ(Record(RecordElement::FRENZY), frenzies + (c.record == RecordElement::GET_FRENZY ? 1 : 0));
        if (c.record == RecordElement::GET_AIRSTRIKE) {
            EXPECT_TRUE(game->IsInAirStrike());
        }
        // Several more steps in its place collect nothing more.
        Frame(5);
        if (c.record != RecordElement::NONE) {
            EXPECT_EQ(Record(c.record), records + 1);
        }
    }
}

// Starting a running booster again takes the larger time but the latest amount. No frame runs
// during the first part, so the times can be compared exactly.
TEST_F(PickupsTest, BoostersKeepTheLongerTimeAndTakeTheNewAmount) {
    hero->StartInvincible(2.0f);
    hero->StartInvincible(5.0f);
    EXPECT_FLOAT_EQ(hero->GetInvincibleTime(), 5.0f);
    hero->StartInvincible(3.0f);
    EXPECT_FLOAT_EQ(hero->GetInvincibleTime(), 5.0f);

    hero->StartSpeedBoost(10.0f, 4.0f);
    // Both values are smaller than before: the amount falls from 10 to 6, while the 4 seconds stay
    // because 1 is shorter.
    hero->StartSpeedBoost(6.0f, 1.0f);
    hero->StartMedalBonus(3.0f, 1.0f);
    hero->StartMedalBonus(2.0f, 6.0f);
    hero->StartMedalLock(6.0f, 20.0f, 8.0f);
    hero->StartMedalLock(7.0f, 50.0f, 3.5f);
    // This is a copy, so it has to be fetched again after frames have run.
    Player::BoosterState b = hero->GetBoosterState();
    EXPECT_FLOAT_EQ(b.speedBoostAmount, 6.0f);
    EXPECT_FLOAT_EQ(b.speedBoostTime, 4.0f);
    EXPECT_FLOAT_EQ(b.medalBonusMuliplier, 2.0f);
    EXPECT_FLOAT_EQ(b.medalBonusTime, 6.0f);
    EXPECT_FLOAT_EQ(b.medalLockRadius, 7.0f);
    EXPECT_FLOAT_EQ(b.medalLockSpeed, 50.0f);
    EXPECT_FLOAT_EQ(b.medalLockTime, 8.0f);

    // Each runs out by itself in the step its time goes below zero, the others keep counting.
    hero->StartDamageBonus(1.5f, 0.5f);
    ASSERT_TRUE(WaitUntil([&] { return !hero->GetBoosterState().hasDamageBonus; }, 120));
    b = hero->GetBoosterState();
    // The time ends at exactly zero; the overshoot of the last step is not left in it as a
    // negative rest.
    EXPECT_FLOAT_EQ(b.damageBonusTime, 0.0f);
    EXPECT_TRUE(b.hasSpeedBoost);
    // Half a second passed while the damage bonus ran out, so 4.0 has become about 3.5. The
    // tolerance covers the step in which the bonus crossed zero.
    EXPECT_NEAR(b.speedBoostTime, 3.5f, 0.05f);
    EXPECT_TRUE(b.hasMedalLock);
}

TEST_F(PickupsTest, DamageAndMedalMultipliersRoundAndCombineAsThePlayerExpects) {
    EXPECT_EQ(hero->GetFinalDamage(3), 3) << "no bonus, no change";
    hero->StartDamageBonus(1.5f, 10.0f);
    // Halves go to the even neighbour: 3 x 1.5 = 4.5 gives 4, while 5 x 1.5 = 7.5 gives 8 and 1.5
    // gives 2. Plain rounding up would give 5 for the first pair, and cutting would give 7 for the
    // second.
    const int damages[][2] = {{3, 4}, {5, 8}, {1, 2}, {2, 3}, {4, 6}};
    for (const auto& [damage, expected] : damages) EXPECT_EQ(hero->GetFinalDamage(damage), expected) << damage;

    hero->SetBaseMedalMultiplier(2.0f);
    EXPECT_FLOAT_EQ(hero->GetMedalBonusMuliplier(), 2.0f);
    hero->StartMedalBonus(2.0f, 0.2f);
    // Base and booster are multiplied, 2 x 2. When the booster ends the base of 2 remains.
    EXPECT_FLOAT_EQ(hero->GetMedalBonusMuliplier(), 4.0f);
    ASSERT_TRUE(WaitUntil([&] { return !hero->GetBoosterState().hasMedalBonus; }, 60));
    EXPECT_FLOAT_EQ(hero->GetMedalBonusMuliplier(), 2.0f);
}

TEST_F(PickupsTest, TheMagnetPullsTheMedalsInsideItsCircleOnly) {
    // Behind him, where the level's own medals are already collected.
    const physics::Vector2 at = game->GetPlayerPosition();
    // Offset (-4, 3) is 5 units away and inside the radius of 6 used below; (-9, 3) is about 9.5
    // away and outside it.
    Medal* inside = Spawn<Medal>("Medal", {at.x - 4.0f, at.y + 3.0f});
    Medal* outside = Spawn<Medal>("Medal", {at.x - 9.0f, at.y + 3.0f});
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    Frame(2);
    EXPECT_FALSE(inside->lockToPlayer) << "no magnet yet";

    hero->StartMedalLock(6.0f, 20.0f, 5.0f);
    Frame(2);
    EXPECT_TRUE(inside->lockToPlayer);
    EXPECT_FLOAT_EQ(inside->lockPlayerSpeed, 20.0f);
    EXPECT_FALSE(inside->GetBody()->IsStatic()) << "a pulled medal moves";
    EXPECT_FALSE(outside->lockToPlayer);
    const int balance = GameSave::Instance().MedalAmount();
    ASSERT_TRUE(WaitUntil([&] { return Gone(inside); }, 60));
    // At least one, because the circle may catch other medals too.
    EXPECT_GE(GameSave::Instance().MedalAmount(), balance + 1);
    EXPECT_FALSE(outside->lockToPlayer);
}

TEST_F(PickupsTest, APowerUpSentToTheHeroFliesThereAndIsCollected) {
    const physics::Vector2 at = game->GetPlayerPosition();
    PowerUp* shield = Spawn<PowerUp>("Shield", {at.x + 10.0f, at.y + 5.0f});
    ASSERT_NE(shield, nullptr);
    // The distance is about 11 units, so at speed 20 the flight takes a little over half a second.
    // The body stops being static within this call, before any frame has run.
    shield->SetLockToPlayer(20.0f);
    EXPECT_FALSE(shield->GetBody()->IsStatic());
    ASSERT_TRUE(WaitUntil([&] { return Gone(shield); }, 90));
    EXPECT_TRUE(hero->IsInvincible());
}

// --- the rescue cage ---

class CageTest : public StandingHeroTest {
protected:
    engine::SceneObject* NextHero() { return game->GetNextPlayerSceneNode(); }
};

// The cage takes the preloaded hero when it spawns, shows him below a node of its scene, and lets
// go of him on contact. The life count follows later, when the change of players is over, which is
// why the last wait checks both.
TEST_F(CageTest, ACageShowsTheNextHeroAndFreesHimWhenThePlayingHeroTouchesIt) {
    engine::SceneObject* waiting = NextHero();
    ASSERT_NE(waiting, nullptr) << "the run preloads a hero to rescue";
    const int lives = game->GetPlayerRemainLife();
    const int rescues = Record(RecordElement::RESCUE_CHARACTER);
    const physics::Vector2 at = game->GetPlayerPosition();

    Cage* cage = Spawn<Cage>("Cage", {at.x + 8.0f, at.y});
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->GetPlayerSceneNode(), waiting);
    EXPECT_TRUE(waiting->ActiveInHierarchy());
    ASSERT_NE(waiting->Parent(), nullptr);
    EXPECT_EQ(waiting->Parent()->Name(), "Player");
    // The playing hero stands still 8 units away, so these frames pass without a contact.
    Frame(5);
    EXPECT_FALSE(Gone(cage)) << "nobody touched it yet";

    // Moved onto him, as if he had run up to it.
    cage->SetPosition(at);
    // The cage was moved by hand, so its body has to be brought to the new place before the next
    // physics step can find the contact.
    game->RefreshBody(cage->GetBody());
    ASSERT_TRUE(WaitUntil([&] { return Gone(cage); }, 20));
    EXPECT_EQ(Record(RecordElement::RESCUE_CHARACTER), rescues + 1);
    EXPECT_EQ(waiting->Parent(), nullptr) << "handed to the game";
    ASSERT_TRUE(WaitUntil([&] { return !game->IsChangingPlayer() && game->GetPlayerRemainLife() == lives + 1; }, 300))
        << "the freed hero joins the stack";
}

// The hero is killed before the cage is spawned on top of him. In the other order he could open it
// while still playing.
TEST_F(CageTest, ACageTouchedWhileTheHeroIsNotPlayingStaysShut) {
    engine::SceneObject* waiting = NextHero();
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(game->KillPlayer());
    Frame();
    ASSERT_FALSE(game->IsPlayerPlaying());
    Cage* cage = Spawn<Cage>("Cage", game->GetPlayerPosition());
    ASSERT_NE(cage, nullptr);
    Frame(10);
    EXPECT_FALSE(Gone(cage));
    EXPECT_EQ(cage->GetPlayerSceneNode(), waiting);
}

TEST_F(CageTest, ACageLeftBehindGivesItsHeroBackForTheNextCage) {
    engine::SceneObject* waiting = NextHero();
    ASSERT_NE(waiting, nullptr);
    const physics::Vector2 at = game->GetPlayerPosition();
    // Far behind the view: the spawner takes it away as soon as it looks.
    Cage* cage = Spawn<Cage>("Cage", {game->GetScreenLeft() - 30.0f, at.y});
    ASSERT_NE(cage, nullptr);
    // The wait is for the cage to let go of the hero, since the checks below depend on that and
    // not on the cage's own removal.
    ASSERT_TRUE(WaitUntil([&] { return cage->GetPlayerSceneNode() == nullptr; }, 60)) << "never scrolled away";
    EXPECT_FALSE(waiting->ActiveSelf());
    EXPECT_EQ(waiting->Parent(), nullptr);
    // The same object has to come back. A cage that kept or destroyed him would leave the next one
    // without this hero.
    EXPECT_EQ(NextHero(), waiting) << "still the hero to rescue";

    Cage* next = Spawn<Cage>("Cage", {at.x + 8.0f, at.y});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetPlayerSceneNode(), waiting);
    EXPECT_TRUE(waiting->ActiveInHierarchy());
}

}  // namespace
}  // namespace gromble::test
