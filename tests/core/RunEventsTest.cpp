// Events of a run on the real game: the kill roll and what a kill drops, blood on the camera, and the air strike
// with its volleys of bombs.

#include <cmath>
#include <set>
#include <string>

#include "StandingHeroFixture.h"
#include "actors/AirStrikeBomb.h"
#include "actors/AirStrikeCaller.h"
#include "actors/EnemyRewardData.h"
#include "actors/Medal.h"
#include "actors/PowerUp.h"
#include "core/GameCamera.h"
#include "core/GameUtility.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "physics/Body.h"
#include "progression/GameSave.h"

namespace gromble::test {
namespace {

// Checks what follows from a kill or an air strike, mostly by pinning the random generator and
// comparing what the game then spawns. The roll tests replay a seed by hand beside GetReward, so
// both must draw in the same order. Several tests on the running game search for a seed that pays
// the wanted reward, set it again right before NotifyEnemyKill, and find the drops by comparing
// live objects with a list taken beforehand. The air strike tests sample live bombs inside their
// waits, because bomb records are reused and a pointer alone does not identify a new bomb.
constexpr int ALL_TAUGHT = static_cast<int>(Game::TutorialStep::ALL);

// --- the roll ---

// Bands that overlap, leave gaps, hold power-ups, and one that can never pay.
EnemyRewardData Bands() {
    // The columns are start, end, type, smallest and largest amount, with the start included and
    // the end excluded. A roll of 40 lies in the first two bands and pays both, 65 and 85 lie in
    // gaps, and the last row starts above its end, so no roll can satisfy it.
    return EnemyRewardData({
        {0, 50, MedalType::Medal, 1, 3},
        {30, 60, MedalType::BigMedal, 2, 2},
        {70, 80, MedalType::PowerUp, 1, 1},
        {90, 100, MedalType::PowerUp_Frenzy, 1, 1},
        {95, 90, MedalType::Medal, 5, 5},
    });
}

TEST(EnemyRewardRollTest, OneRollPaysEveryBandHoldingItInTableOrderWithItsAmountDrawnAfter) {
    const EnemyRewardData data = Bands();
    std::set<int> rollsSeen;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        // The middle value has just one lesson done, which must hold power-ups back as firmly as
        // no progress at all.
        for (const int tutorial : {0, static_cast<int>(Game::TutorialStep::AIRSTRIKE_TUTORIAL), ALL_TAUGHT}) {
            // The same draws replayed by hand: the roll first, then one amount per paying band.
            engine::Random::InitState(seed);
            // The upper bound is excluded, so the roll runs from 0 to 99 and a band ending at 100
            // includes the highest one.
            const int roll = engine::Random::Range(0, 100);
            std::vector<RewardResult> expected;
            for (const EnemyMedalReward& band : data.data) {
                if (roll < band.PercentStart || roll >= band.PercentEnd) continue;
                // Medal types numbered from 10 upward are the power-ups.
                const bool powerUp = static_cast<int>(band.Type) >= 10;
                // A band held back is skipped before its amount is drawn. Drawing for it anyway
                // would shift the amounts of the bands after it.
                if (powerUp && tutorial != ALL_TAUGHT) continue;
                // One is added because the upper bound is excluded: amounts 1 to 3 are drawn as
                // Range(1, 4).
                expected.emplace_back(band.Type, engine::Random::Range(band.AmountMin, band.AmountMax + 1));
            }
            rollsSeen.insert(roll);

            engine::Random::InitState(seed);
            // GetReward has to empty the list it is given. If this entry survived, the size would
            // be one too high.
            std::vector<RewardResult> result{{MedalType::MegaMedal, 9}};  // left over from an earlier kill
            data.GetReward(result, tutorial);
            SCOPED_TRACE("roll " + std::to_string(roll) + " tutorial " + std::to_string(tutorial));
            ASSERT_EQ(result.size(), expected.size());
            for (std::size_t i = 0; i < result.size(); ++i) {
                EXPECT_EQ(result[i].Type, expected[i].Type);
                EXPECT_EQ(result[i].Amount, expected[i].Amount);
            }
            // The next draw is the same as after the replay: nothing else was drawn.
            const std::uint32_t next = engine::Random::NextUInt();
            engine::Random::InitState(seed);
            (void)engine::Random::Range(0, 100);
            // The bounds here differ from the real ones. That is enough as long as a Range call
            // uses up the same number of draws whatever its bounds are, including bands with a
            // fixed amount such as 2 to 2.
            for (std::size_t i = 0; i < expected.size(); ++i) (void)engine::Random::Range(0, 2);
            EXPECT_EQ(next, engine::Random::NextUInt());
        }
    }
    // The seeds reached the overlap, the gaps, the held-back bands and both ends.
    for (const int roll : {0, 35, 65, 75, 85, 99}) {
        bool near = false;
        // A roll within 4 of the target is enough, so the test does not depend on 400 seeds
        // hitting exact values.
        for (int r = roll - 4; r <= roll + 4; ++r) near = near || rollsSeen.count(r) > 0;
        EXPECT_TRUE(near) << "no roll near " << roll;
    }
}

// The start of a band belongs to it and the end does not: 99 pays in [90, 100) but not in [90,
// 99), and [50, 50) holds no roll at all. Equal smallest and largest amounts must give exactly
// that amount.
TEST(EnemyRewardRollTest, EdgesOfTheBandsAndFixedAmounts) {
    struct Case {
        int roll;
        int start;
        int end;
        bool pays;
    };
    const Case cases[] = {{0, 0, 10, true}, {0, 1, 10, false}, {99, 90, 100, true}, {99, 90, 99, false},
                          {50, 50, 50, false}, {49, 0, 50, true}, {50, 0, 50, false}};
    for (const Case& c : cases) {
        // A seed whose first draw is the roll wanted.
        std::uint32_t seed = 1;
        for (;; ++seed) {
            engine::Random::InitState(seed);
            if (engine::Random::Range(0, 100) == c.roll) break;
        }
        const EnemyRewardData data({{c.start, c.end, MedalType::Medal, 3, 3}});
        std::vector<RewardResult> result;
        // The search has already used up the first draw, so the seed is set again to make
        // GetReward see the same roll.
        engine::Random::InitState(seed);
        // Tutorial progress 0 is enough, because a plain medal band does not wait for the lessons.
        data.GetReward(result, 0);
        SCOPED_TRACE(std::to_string(c.roll) + " in [" + std::to_string(c.start) + ", " + std::to_string(c.end) + ")");
        ASSERT_EQ(result.size(), c.pays ? 1u : 0u);
        if (c.pays) {
            EXPECT_EQ(result[0].Amount, 3);
        }
    }
}

// --- what a kill drops ---

class RunEventsTest : public StandingHeroTest {
protected:
    // A seed whose kill of name rolls a first reward of that kind and amount, with the game's tutorial progress.
    std::uint32_t SeedFor(const std::string& name, MedalType type, int amount) {
        const auto& table = GameUtility::GetEnemyRewardTable();
        const auto it = table.find(name);
        EXPECT_NE(it, table.end()) << name << " has no reward rows";
        // The expectation above records the failure but does not stop the function, so this return
        // keeps the end iterator from being dereferenced.
        if (it == table.end()) return 1;
        std::vector<RewardResult> result;
        for (std::uint32_t seed = 1; seed < 5000; ++seed) {
            engine::Random::InitState(seed);
            // Uses the game's progress at this moment, so a test has to set the tutorial step
            // before it asks for a seed.
            it->second.GetReward(result, game->GetTutorialStep());
            // The generator has moved on by now. The caller must set the returned seed again
            // directly before the kill, with no other draw in between.
            if (!result.empty() && result[0].Type == type && result[0].Amount == amount) return seed;
        }
        ADD_FAILURE() << "no seed gives " << name << " " << amount;
        return 1;
    }

    // Returns the live objects whose pointers are not in the earlier list, in the order Live gives
    // them; tests read medals[i] as the one thrown at position i. An object in a record that was
    // already live at the earlier moment is not seen as new.
    template <class T>
    std::vector<T*> NewSince(const std::vector<T*>& before) {
        std::vector<T*> out;
        for (T* object : Live<T>()) {
            if (std::find(before.begin(), before.end(), object) == before.end()) out.push_back(object);
        }
        return out;
    }

    bool LoggedContaining(std::string_view text) const {
        for (const std::string& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Far enough from the standing hero that drops can be inspected before he touches them.
    physics::Vector2 KillSpot() const { return game->GetPlayerPosition() + physics::Vector2{12.0f, 0.5f}; }
};

TEST_F(RunEventsTest, AKillCountsAndThrowsItsMedalsHigherAndFartherOneAfterTheOther) {
    GameTestPeer::SetTutorialStep(*game, 0);
    const std::uint32_t seed = SeedFor("StaticEnemy", MedalType::Medal, 3);
    const int kills = Record(RecordElement::ENEMY_KILL);
    const auto before = Live<Medal>();
    const physics::Vector2 at = KillSpot();

    engine::Random::InitState(seed);
    game->NotifyEnemyKill(at, "StaticEnemy");
    EXPECT_EQ(Record(RecordElement::ENEMY_KILL), kills + 1);
    EXPECT_EQ(game->GetBloodSplatterMask(), 0) << "a small alien leaves the camera clean";
    // No frame has run since the kill, so the velocities below are the launch velocities, before
    // gravity changes them.
    const auto medals = NewSince(before);
    ASSERT_EQ(medals.size(), 3u);
    for (std::size_t i = 0; i < medals.size(); ++i) {
        // The same value is used for x and y, so the medals leave at 45 degrees: about 4.47, 6.32
        // and 7.75 for the three. Each flies higher and farther than the one before it, which
        // spreads them out.
        const float v = std::sqrt(40.0f * static_cast<float>(i + 1) * 0.5f);
        EXPECT_FLOAT_EQ(medals[i]->GetBody()->GetVelocity().x, v) << i;
        EXPECT_FLOAT_EQ(medals[i]->GetBody()->GetVelocity().y, v) << i;
        EXPECT_FALSE(medals[i]->GetBody()->IsSensor()) << "solid against the ground while it flies";
        EXPECT_FLOAT_EQ(medals[i]->GetPosition().x, at.x);
    }
}

TEST_F(RunEventsTest, ADashKillCountsApart) {
    const int kills = Record(RecordElement::ENEMY_KILL);
    const int dashKills = Record(RecordElement::ENEMY_KILL_BY_DASH);
    hero->StartDash(1.0f, 0);
    // This name has no reward rows, so the kill changes the counters without dropping anything. A
    // dash kill counts in both the dash record and the general one.
    game->NotifyEnemyKill(KillSpot(), "Nobody");
    EXPECT_EQ(Record(RecordElement::ENEMY_KILL_BY_DASH), dashKills + 1);
    EXPECT_EQ(Record(RecordElement::ENEMY_KILL), kills + 1);
}

TEST_F(RunEventsTest, ASaucersRewardsFlyStraightToTheHero) {
    GameTestPeer::SetTutorialStep(*game, ALL_TAUGHT);
    const auto medalsBefore = Live<Medal>();
    const auto powerUpsBefore = Live<PowerUp>();
    // Every saucer kill pays medals; seeds are tried until its power-up band pays too.
    const std::uint32_t seed = [&] {
        const EnemyRewardData& rows = GameUtility::GetEnemyRewardTable().at("UFOPatrolEnemy");
        std::vector<RewardResult> result;
        for (std::uint32_t s = 1; s < 5000; ++s) {
            engine::Random::InitState(s);
            rows.GetReward(result, ALL_TAUGHT);
            // Rewards come in table order, so looking at the last entry finds the power-up when
            // its band paid along with the medals. back() needs a list that is not empty, which
            // holds here because medals are paid on each roll.
            if (result.back().Type == MedalType::PowerUp_AirStrike) return s;
        }
        return 1u;
    }();
    engine::Random::InitState(seed);
    game->NotifyEnemyKill(KillSpot(), "UFOPatrolEnemy");
    const auto medals = NewSince(medalsBefore);
    const auto powerUps = NewSince(powerUpsBefore);
    ASSERT_GE(medals.size(), 3u);
    for (const Medal* medal : medals) {
        // Locked to the hero from the start, at speed 20, instead of getting the upward throw of
        // other medals.
        EXPECT_TRUE(medal->lockToPlayer);
        EXPECT_FLOAT_EQ(medal->lockPlayerSpeed, 20.0f);
        EXPECT_FLOAT_EQ(medal->burstTime, 0.0f) << "not thrown";
    }
    ASSERT_EQ(powerUps.size(), 1u);
    EXPECT_NE(dynamic_cast<AirStrikeCaller*>(powerUps[0]), nullptr);
    EXPECT_TRUE(powerUps[0]->lockToPlayer);
    EXPECT_FLOAT_EQ(powerUps[0]->lockPlayerSpeed, 20.0f);
}

TEST_F(RunEventsTest, TheTutorialOverrideDropsItsPowerUpForItsEnemyOnly) {
    GameTestPeer::SetTutorialStep(*game, 0);
    // The override belongs to one enemy name. It stays set through the StaticEnemy kill below, to
    // show that a different name passes it by.
    game->SetOverrideRewardName("TutorialAirStrike");
    const physics::Vector2 at = KillSpot();
    const auto medalsBefore = Live<Medal>();
    const auto powerUpsBefore = Live<PowerUp>();

    game->NotifyEnemyKill(at, "BigStaticEnemy");
    auto powerUps = NewSince(powerUpsBefore);
    ASSERT_EQ(powerUps.size(), 1u);
    EXPECT_NE(dynamic_cast<AirStrikeCaller*>(powerUps[0]), nullptr);
    EXPECT_FLOAT_EQ(powerUps[0]->GetPosition().x, at.x + 2.5f);
    EXPECT_FLOAT_EQ(powerUps[0]->GetPosition().y, at.y);
    EXPECT_FALSE(powerUps[0]->lockToPlayer);
    EXPECT_TRUE(NewSince(medalsBefore).empty()) << "the override replaces the roll";
    // The mask has one bit per splatter, 1, 2 and 4, and a single kill of this enemy sets one of
    // them. It is read before any frame runs, because the frames that follow clear it.
    const int mask = game->GetBloodSplatterMask();
    EXPECT_TRUE(mask == 1 || mask == 2 || mask == 4) << "one splatter of three, got " << mask;

    // Another enemy still rolls its own rows.
    engine::Random::InitState(SeedFor("StaticEnemy", MedalType::Medal, 2));
    game->NotifyEnemyKill(at, "StaticEnemy");
    EXPECT_EQ(NewSince(medalsBefore).size(), 2u);
    EXPECT_EQ(NewSince(powerUpsBefore).size(), 1u);

    game->SetOverrideRewardName("TutorialFrenzy");
    game->NotifyEnemyKill(at, "BigStaticEnemy");
    powerUps = NewSince(powerUpsBefore);
    // Still compared with the list from the start of the test, so the air strike caller counts too
    // and the new booster is at index 1.
    ASSERT_EQ(powerUps.size(), 2u);
    EXPECT_NE(dynamic_cast<FrenzyBooster*>(powerUps[1]), nullptr);
    game->SetOverrideRewardName("");
}

TEST_F(RunEventsTest, EveryKindOfRewardDropsAsItShouldAndTheRestOnlyLog) {
    GameTestPeer::SetTutorialStep(*game, ALL_TAUGHT);
    // The two rewards that cannot be dropped come first, so the medals and the power-up behind
    // them also show that the walk goes on after logging.
    GameTestPeer::OverrideRewards(*game)["Everything"] = Game::OverrideRewardData{
        "Crate",
        {RewardResult(MedalType::MegaMedal, 1), RewardResult(static_cast<MedalType>(99), 1),
         RewardResult(MedalType::BigMedal, 3), RewardResult(MedalType::PowerUp, 4)}};
    game->SetOverrideRewardName("Everything");
    const physics::Vector2 at = KillSpot();
    const auto medalsBefore = Live<Medal>();
    const auto powerUpsBefore = Live<PowerUp>();

    game->NotifyEnemyKill(at, "Crate");
    EXPECT_TRUE(LoggedContaining("We don't have mega medal yet."));
    EXPECT_TRUE(LoggedContaining("Medal type is not supported : 99"));
    const auto big = NewSince(medalsBefore);
    ASSERT_EQ(big.size(), 3u);
    // A row one unit apart, from the kill or half a unit to its left, dropped with no speed.
    const float first = big[0]->GetPosition().x - at.x;
    EXPECT_TRUE(std::abs(first) < 1e-4f || std::abs(first + 0.5f) < 1e-4f) << first;
    for (std::size_t i = 0; i < big.size(); ++i) {
        EXPECT_EQ(big[i]->GetAmount(), 10);
        // The three medals lie at the first one's position plus 0, 1 and 2.
        EXPECT_NEAR(big[i]->GetPosition().x - big[0]->GetPosition().x, static_cast<float>(i), 1e-4f);
        EXPECT_FLOAT_EQ(big[i]->GetBody()->GetVelocity().x, 0.0f);
        EXPECT_FLOAT_EQ(big[i]->GetBody()->GetVelocity().y, 0.0f);
        EXPECT_FLOAT_EQ(big[i]->GetBody()->GetGravityScale(), 1.0f) << "it falls onto the ground";
    }
    // One power-up, whatever the amount, of one of the two kinds.
    const auto powerUps = NewSince(powerUpsBefore);
    // The entry asks for 4, yet one power-up is dropped.
    ASSERT_EQ(powerUps.size(), 1u);
    EXPECT_TRUE(dynamic_cast<AirStrikeCaller*>(powerUps[0]) != nullptr ||
                dynamic_cast<FrenzyBooster*>(powerUps[0]) != nullptr);
    EXPECT_FLOAT_EQ(powerUps[0]->GetPosition().x, at.x + 2.5f);

    // The big medals come down and settle where they fell.
    ASSERT_TRUE(WaitUntil([&] { return big[0]->GetBody() != nullptr && big[0]->GetBody()->IsStatic(); }, 180));
    EXPECT_TRUE(big[0]->GetBody()->IsSensor());
    game->SetOverrideRewardName("");
}

// A drop that reports a kill of its own while the first kill's list is being walked: each walk keeps its own list,
// even when the nested kill's list is longer and the source list is changed in between.
TEST_F(RunEventsTest, AKillReportedWhileAnotherDropsLeavesTheFirstDropWhole) {
    GameTestPeer::SetTutorialStep(*game, ALL_TAUGHT);
    // A reference into the game's own table, so the sink below can change the list while the game
    // is dropping from it.
    auto& overrides = GameTestPeer::OverrideRewards(*game);
    // The unsupported entry logs mid-walk, which is where the nested kill comes in.
    overrides["Nested"] = Game::OverrideRewardData{
        "Crate",
        {RewardResult(static_cast<MedalType>(99), 1), RewardResult(MedalType::BigMedal, 2),
         RewardResult(MedalType::BigMedal, 3)}};
    game->SetOverrideRewardName("Nested");
    const physics::Vector2 at = KillSpot();
    const physics::Vector2 elsewhere = at + physics::Vector2{-6.0f, 0.0f};
    const auto medalsBefore = Live<Medal>();

    bool nested = false;
    auto previous = engine::Log::SetCaptureSink([&](engine::Log::Level, std::string_view line) {
        // The flag lets one nested kill through. Without it, another matching line would start a
        // further kill from inside the sink.
        if (nested || line.find("Medal type is not supported") == std::string_view::npos) return;
        nested = true;
        // Four small medals replace the three entries being walked. A walk that read the source
        // list directly would go on with these and drop the wrong medals for the first kill.
        overrides["Nested"].rewardList = {RewardResult(MedalType::Medal, 1), RewardResult(MedalType::Medal, 1),
                                          RewardResult(MedalType::Medal, 1), RewardResult(MedalType::Medal, 1)};
        // The same enemy name is used, so the nested kill takes the changed list from the same
        // override.
        game->NotifyEnemyKill(elsewhere, "Crate");
    });
    game->NotifyEnemyKill(at, "Crate");
    // Put back before the first ASSERT, because a failed one returns at once and would leave a
    // sink that refers to local variables that are gone.
    engine::Log::SetCaptureSink(std::move(previous));
    game->SetOverrideRewardName("");
    ASSERT_TRUE(nested);

    int big = 0;
    int small = 0;
    for (Medal* medal : NewSince(medalsBefore)) {
        // The amount tells the two kills apart: 10 for the big medals of the first, a smaller one
        // for the nested kill. The places, 6 units apart, confirm it with a tolerance of 3.
        if (medal->GetAmount() == 10) {
            ++big;
            EXPECT_NEAR(medal->GetPosition().x, at.x, 3.0f) << "the first kill's row";
        } else {
            ++small;
            EXPECT_FLOAT_EQ(medal->GetPosition().x, elsewhere.x) << "the nested kill's medals";
        }
    }
    // The entries of 2 and 3 big medals add up to 5, so none was lost after the list changed.
    EXPECT_EQ(big, 5) << "both rows of the first kill";
    EXPECT_EQ(small, 4) << "the nested kill's four medals";
}

TEST_F(RunEventsTest, AnEnemyWithoutRowsDropsNothing) {
    EXPECT_EQ(GameUtility::GetEnemyReward("Nobody"), nullptr);
    const auto medalsBefore = Live<Medal>();
    const auto powerUpsBefore = Live<PowerUp>();
    // Counting lines catches any message, whatever its text.
    const std::size_t lines = logLines.size();
    game->NotifyEnemyKill(KillSpot(), "Nobody");
    EXPECT_TRUE(NewSince(medalsBefore).empty());
    EXPECT_TRUE(NewSince(powerUpsBefore).empty());
    EXPECT_EQ(logLines.size(), lines) << "and says nothing";
}

TEST_F(RunEventsTest, PowerUpBandsWaitForTheTutorial) {
    // The hopper's frenzy band pays only once both power-up lessons are done; its medal band pays regardless.
    const EnemyRewardData& rows = GameUtility::GetEnemyRewardTable().at("HopperEnemy");
    std::uint32_t seed = 1;
    for (;; ++seed) {
        engine::Random::InitState(seed);
        // A roll from 95 up lands in the hopper's frenzy band. The same seed is used for all three
        // tutorial states, so the progress is what makes the difference.
        if (engine::Random::Range(0, 100) >= 95) break;
    }
    for (const int tutorial : {0, static_cast<int>(Game::TutorialStep::FRENZY_TUTORIAL), ALL_TAUGHT}) {
        GameTestPeer::SetTutorialStep(*game, tutorial);
        // Taken again in each pass, since a power-up dropped earlier may still be alive.
        const auto before = Live<PowerUp>();
        engine::Random::InitState(seed);
        game->NotifyEnemyKill(KillSpot(), "HopperEnemy");
        EXPECT_EQ(NewSince(before).size(), tutorial == ALL_TAUGHT ? 1u : 0u) << tutorial;
    }
    (void)rows;
}

// --- blood on the camera ---

TEST_F(RunEventsTest, SplattersHangOnTheCamerasEdgesAndOnlyWithEffectsOn) {
    GameCamera* camera = game->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    const auto splatters = [&] {
        std::vector<engine::SceneObject*> out;
        const engine::SceneObject& owner = camera->Owner();
        for (std::size_t i = 0; i < owner.ChildCount(); ++i) {
            engine::SceneObject* child = owner.Child(i);
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // Children already marked for destruction are left out, as they may still hang on the
            // camera for a while.
            if (child->Name().rfind("Splatter_", 0) == 0 && !child->IsBeingDestroyed()) out.push_back(child);
        }
        return out;
    };
    const float w = camera->GetHalfScreenW();
    const float h = camera->GetHalfScreenH();
    // Place, angle and size vary from splatter to splatter, so eight rounds test the limits with
    // 24 of them.
    for (int round = 0; round < 8; ++round) {
        const std::size_t before = splatters().size();
        game->NotifyBarrelKill();
        // 7 is 1 + 2 + 4, so a barrel asks for all three splatters at once. The request waits in
        // the mask until the following frames create them and clear it.
        EXPECT_EQ(game->GetBloodSplatterMask(), 7);
        Frame(2);
        EXPECT_EQ(game->GetBloodSplatterMask(), 0);
        const auto now = splatters();
        ASSERT_EQ(now.size(), before + 3) << "one of each";
        // New children are added at the end, so the ones from index before onward belong to this
        // round.
        for (std::size_t i = before; i < now.size(); ++i) {
            const engine::Transform& t = now[i]->GetTransform();
            const engine::Vector3 p = t.LocalPosition();
            // Three strips along the edges are allowed: 2 units deep on the left, 5 at the top and
            // 5 at the bottom. A splatter has to lie in at least one of them; the small margins
            // absorb float rounding.
            const bool left = p.x >= -w - 1e-3f && p.x <= 2.0f - w + 1e-3f && std::abs(p.y) <= h + 1e-3f;
            const bool top = std::abs(p.x) <= w + 1e-3f && p.y >= h - 5.0f - 1e-3f && p.y <= h + 1e-3f;
            const bool bottom = std::abs(p.x) <= w + 1e-3f && p.y >= -h - 1e-3f && p.y <= 5.0f - h + 1e-3f;
            EXPECT_TRUE(left || top || bottom) << p.x << ", " << p.y;
            EXPECT_LE(std::abs(t.LocalRotation()), 10.0f + 1e-3f);
            EXPECT_GE(t.LocalScale().x, 0.9f - 1e-4f);
            EXPECT_LE(t.LocalScale().x, 1.1f + 1e-4f);
            EXPECT_FLOAT_EQ(t.LocalScale().x, t.LocalScale().y);
        }
    }

    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 0);
    // Older splatters may still hang there, so the check is that none is added and not that none
    // exists.
    const std::size_t before = splatters().size();
    game->NotifyBarrelKill();
    Frame(2);
    EXPECT_EQ(splatters().size(), before);
    EXPECT_EQ(game->GetBloodSplatterMask(), 0) << "cleared anyway";
}

// --- the air strike ---

class AirStrikeTest : public RunEventsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and vibration is switched on after it because the tests
        // below count vibration calls.
        RunEventsTest::SetUp();
        GameSave::Instance().SetIsVibration(true);
    }
    // New bombs of this frame with the run time they were first seen at. Records are reused, so a bomb is new
    // when its record was not falling in the last frame or has jumped back up above the screen.
    struct Seen {
        AirStrikeBomb* bomb;
        float at;
        physics::Vector2 position;
        physics::Vector2 velocity;
    };
    // Has to run often during a strike, since a bomb that falls and is reused between two calls
    // can be missed. The heights are rebuilt from the live bombs alone, so a record that has
    // vanished is forgotten and counts as new when it returns.
    void Watch(std::vector<Seen>& seen) {
        std::map<AirStrikeBomb*, float> heights;
        for (AirStrikeBomb* bomb : Live<AirStrikeBomb>()) {
            const auto last = lastHeights.find(bomb);
            // Bombs move downward, so a rise of more than 5 units means the record was used again
            // for another bomb.
            const bool fresh = last == lastHeights.end() || bomb->GetPosition().y > last->second + 5.0f;
            if (fresh) seen.push_back({bomb, game->GetTotalRunTime(), bomb->GetPosition(), bomb->GetBody()->GetVelocity()});
            heights[bomb] = bomb->GetPosition().y;
        }
        lastHeights = std::move(heights);
    }
    std::map<AirStrikeBomb*, float> lastHeights;
};

TEST_F(AirStrikeTest, BombsFallInVolleysFromAboveAndAheadUntilTheTimeIsUp) {
    const int vibrations = engine::Platform::CountOf(engine::Platform::VIBRATE);
    // This local position hides the fixture's hero of the same name for the rest of the test.
    const physics::Vector2 hero = game->GetPlayerPosition();
    const float start = game->GetTotalRunTime();
    game->StartAirStrike({hero.x, hero.y, 0.0f});
    EXPECT_TRUE(game->IsInAirStrike());
    EXPECT_EQ(game->GetGameCamera()->GetState(), CameraState::AirStrike);
    EXPECT_EQ(engine::Platform::CountOf(engine::Platform::VIBRATE), vibrations + 1);

    std::vector<Seen> seen;
    ASSERT_TRUE(WaitUntil([&] {
        Watch(seen);
        return !game->IsInAirStrike();
    }, 600));
    ASSERT_GE(seen.size(), 8u);
    const float frame = 1.0f / 30.0f;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("bomb " + std::to_string(i));
        const Seen& s = seen[i];
        EXPECT_LE(s.at - start, Game::AIR_STRIKE_TIME + frame) << "no bomb once the time is up";
        // Above and ahead: (-2, 15) + (2, 3) k, k from 4 to 8, less what it fell since.
        const float speed = std::hypot(s.velocity.x, s.velocity.y);
        EXPECT_NEAR(speed, 30.0f, 0.5f);
        // The angle is measured from straight down and grows in the forward direction: a velocity
        // of (0, -30) gives 0, and (15, -26) gives about 30.
        const float angle = std::atan2(s.velocity.x, -s.velocity.y) * 180.0f / 3.14159265f;
        EXPECT_GE(angle, 10.0f - 0.1f);
        EXPECT_LE(angle, 35.0f + 0.1f);
        // k = 4 gives the nearest start at (6, 27), k = 8 the farthest at (14, 39). At speed 30 a
        // bomb covers 1 unit in a frame of 1/30 s, so x may already be a little larger and y a
        // little smaller when it is first seen.
        EXPECT_GE(s.position.x - hero.x, 6.0f - 0.1f);
        EXPECT_LE(s.position.x - hero.x, 14.0f + 1.0f);
        EXPECT_GE(s.position.y - hero.y, 27.0f - 1.5f);
        EXPECT_LE(s.position.y - hero.y, 39.0f + 0.1f);
        if (i == 0) continue;
        const float gap = s.at - seen[i - 1].at;
        // Within a volley bombs follow at most 0.2 s apart, and the pause before the next volley
        // is 0.9 to 1.1 s. One frame of slack is added because bombs are noticed once per frame.
        const bool inVolley = gap <= 0.2f + frame;
        const bool between = gap >= 0.9f - frame && gap <= 1.1f + frame;
        EXPECT_TRUE(inVolley || between) << "gap " << gap;
    }
    // Volleys of 4 or 5 bombs, first to last.
    int volley = 1;
    // Runs one step past the last bomb to close the final volley. That one is not checked for
    // size, because the end of the strike can cut it short.
    for (std::size_t i = 1; i <= seen.size(); ++i) {
        // 0.5 s lies clearly between the two kinds of gap, so it separates the volleys.
        if (i < seen.size() && seen[i].at - seen[i - 1].at <= 0.5f) {
            ++volley;
            continue;
        }
        if (i < seen.size()) {
            EXPECT_TRUE(volley == 4 || volley == 5) << "a volley of " << volley;
        }
        volley = 1;
    }
}

TEST_F(AirStrikeTest, ASecondPickupGivesTheStrikeItsFullTimeAgain) {
    const float start = game->GetTotalRunTime();
    game->StartAirStrike({});
    ASSERT_TRUE(WaitUntil([&] { return game->GetTotalRunTime() - start >= 2.0f; }, 300));
    std::vector<Seen> seen;
    // The first call knows no earlier heights, so all bombs in the air count as seen and are part
    // of beforeSecond.
    Watch(seen);
    const std::size_t beforeSecond = seen.size();
    game->StartAirStrike({});
    // The timer is set back to the full time, not extended by it: with 1.5 s left it becomes 3.5
    // and not 5.
    EXPECT_FLOAT_EQ(GameTestPeer::AirStrikeTimer(*game), Game::AIR_STRIKE_TIME);
    ASSERT_TRUE(WaitUntil([&] {
        Watch(seen);
        return !game->IsInAirStrike();
    }, 600));
    // Two seconds before the second pickup plus a full strike give 5.5 s in total, with a small
    // allowance for the step size.
    EXPECT_GE(game->GetTotalRunTime() - start, 2.0f + Game::AIR_STRIKE_TIME - 0.05f);
    EXPECT_GT(seen.size(), beforeSecond);
    EXPECT_GT(seen.back().at - start, Game::AIR_STRIKE_TIME) << "bombs kept falling past the first 3.5 s";
}

TEST_F(AirStrikeTest, AfterItsTimeTheStrikeWaitsOnlyForTheLastBombsWhistle) {
    game->StartAirStrike({});
    std::vector<Seen> seen;
    ASSERT_TRUE(WaitUntil([&] {
        Watch(seen);
        return !seen.empty();
    }, 60));
    AirStrikeBomb* last = seen.back().bomb;
    ASSERT_TRUE(last->IsFallingSoundPlaying()) << "it whistles as it falls";
    // A whistle longer than the bomb's fall and the gaps between bombs.
    engine::AudioSource* whistle = last->GetFallingSound();
    // A looping whistle does not end by itself, so the strike cannot finish merely because the
    // sound ran out during the test.
    whistle->SetLoop(true);
    // The next step uses up this rest, which leaves the whistle as the one thing the strike is
    // still waiting for.
    GameTestPeer::SetAirStrikeTimer(*game, 0.001f);
    Frame(3);
    EXPECT_TRUE(game->IsInAirStrike()) << "the last bomb still whistles";
    // Taken before the next Watch, so a bomb released in the three frames just run would also
    // raise the count.
    const std::size_t count = seen.size();
    Watch(seen);
    Frame(3);
    Watch(seen);
    EXPECT_EQ(seen.size(), count) << "no bomb once the time is up";

    // Retired early: the strike ends although the whistle goes on.
    last->MarkUnspawn();
    ASSERT_TRUE(WaitUntil([&] { return !game->IsInAirStrike(); }, 5));
    // The whistle was set to loop and would otherwise go on playing.
    whistle->Stop();
}

TEST_F(AirStrikeTest, ABombBlowsUpOnTheGroundWithABlastThatSparesTheHero) {
    const int vibrations = engine::Platform::CountOf(engine::Platform::VIBRATE);
    const physics::Vector2 hero = game->GetPlayerPosition();
    auto* bomb = Spawn<AirStrikeBomb>("AirStrikeBomb", {hero.x + 6.0f, hero.y + 3.0f});
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->ShouldUnspawnOOB()) << "bombs start above the screen";
    EXPECT_EQ(bomb->GetBody()->GetCategory(), Game::PLAYER);
    // Straight down, so the bomb lands 6 units from the hero and the blast can be looked for at
    // that x.
    bomb->SetDirection({0.0f, -1.0f});
    const auto explosionsBefore = LiveNamed("Full_Explosion").size();
    ASSERT_TRUE(WaitUntil([&] { return Gone(bomb); }, 60));
    const auto explosions = LiveNamed("Full_Explosion");
    ASSERT_GT(explosions.size(), explosionsBefore);
    // The blast just created is expected at the end of the list, since its size has already grown
    // past the earlier count.
    EXPECT_FLOAT_EQ(explosions.back()->GetScale().x, AirStrikeBomb::BOMB_EXPLOSION_SCALE);
    EXPECT_NEAR(explosions.back()->GetPosition().x, hero.x + 6.0f, 0.5f);
    EXPECT_TRUE(explosions.back()->GetBody()->IsSensor()) << "the hero runs on through the blast";
    EXPECT_EQ(engine::Platform::CountOf(engine::Platform::VIBRATE), vibrations + 1);
    EXPECT_TRUE(game->IsPlayerAlive());
}

}  // namespace
}  // namespace gromble::test
