// The hopper, the patrolling saucer and the jumper, spawned from the game's data onto real ground: when they
// start, how they hop, patrol, drone and drop, and how they die.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EnemyCourse.h"
#include "actors/HopperEnemy.h"
#include "actors/JumperEnemy.h"
#include "actors/UFOPatrolEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "physics/Shape.h"
#include "progression/SoundMgr.h"

namespace gromble::test {
namespace {

using physics::Vector2;

// World x of the course's origin. Spawn, Hero and AddOneWayPlatform take x relative to it, while
// GetPosition, SetPosition and SpawnLevelObject work in world x, so a test that mixes the two has
// to add or subtract X0.
constexpr float X0 = 7000.0f;
constexpr float RUN = 8.0f;  // the hero's target speed

// Shared ground for the enemy tests: a hero whose target speed decides when he is met, one-way
// platforms, a slow sound pack, and counters for the saucer's drone pack. Tests place the hero far
// off, step the enemy to see it idle, then move him into reach.
class MeetEnemyTest : public EnemyCourseTest {
protected:
    MeetEnemyTest() : EnemyCourseTest(X0) {}
    // The base goes first because the clip and the pack are put into its harness. Both are only
    // made available here; the one test that needs the pack loads it and unloads it again.
    void SetUp() override {
        EnemyCourseTest::SetUp();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
        // A pack whose clip is still on its way when it is asked for.
        PutClip("Audios/SFX/slow_clip", 0.5f);
        // The pack is asked for by its file name without the extension, and its clip is found
        // under basePath, so "SFX" and "slow_clip" have to match the path given to PutClip above.
        harness.Resources().Put("Audios/Soundpack/Packs/Test_SlowPack.json",
                                nlohmann::json{{"$type", "SoundDataPack"}, {"basePath", "SFX"}, {"names", {"slow_clip"}}}.dump());
    }
    // The path comes without its extension, since ".wav" is added when the bytes are stored. The
    // length is cut to whole samples: 0.5 s at 8000 a second makes 4000.
    void PutClip(const std::string& path, float seconds) {
        constexpr int RATE = 8000;
        auto clip = engine::AudioClip::Create(path, static_cast<int>(seconds * RATE), 1, RATE);
        harness.Resources().Put(path + ".wav", clip->Bytes());
    }
    // Sets the target speed, which the enemies' meet times depend on. A test that wants a standing
    // hero sets it back to 0 before the first step.
    Player* Hero(float x, float y = 0.0f) {
        Player* hero = SpawnHero(x, y);
        hero->SetTargetSpeed(RUN);
        return hero;
    }
    // A one-way platform with its top at height y, from x0 + x - halfWidth to x0 + x + halfWidth.
    void AddOneWayPlatform(float x, float halfWidth, float y) {
        physics::Shape* line = world->GetShape();
        // The line is laid out around the body's own origin, and Init then moves it into place. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(line->SetupLine({-halfWidth, 0.0f}, {halfWidth, 0.0f}, true));
        physics::Body* platform = world->GetBody();
        platform->Setup();
        platform->AddShape(line);
        platform->Init({X0 + x, y}, 0.0f, {1.0f, 1.0f});
        platform->SetStatic(true);
        platform->SetCategory(Game::ENVIRONMENT);
        platform->SetMask(Game::PLAYER | Game::ENEMY);
        world->AddBody(platform);
    }
    static const SoundMgr::SoundData* UfoLoop() { return SoundMgr::Instance().FindSound("ufo_loop"); }
    // A sound that is not found counts as no references. Tests take this number first and compare
    // against it later, so references held elsewhere do not disturb them.
    static int UfoLoopRefs() {
        const SoundMgr::SoundData* data = UfoLoop();
        return data != nullptr ? data->refCount : 0;
    }
    // A saucer in the middle of the view, 3 units up: the spawner's frames keep it while the test waits on them.
    UFOPatrolEnemy* SaucerOnScreen() {
        // World x straight from the view, so no X0 is added. The cast gives null if something else
        // was spawned, which the callers assert on.
        const float x = (game->GetScreenLeft() + game->GetScreenRight()) * 0.5f;
        return dynamic_cast<UFOPatrolEnemy*>(ObjectSpawner::Instance()->SpawnLevelObject("UFOPatrolEnemy", {x, 3.0f}));
    }
    // The condition is checked before each frame and once more at the end: if it already holds no
    // frame runs, and one met in the very last frame still counts. It is asked repeatedly, so it
    // should change nothing.
    bool FramesUntil(const std::function<bool()>& done, int frames = 120) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }
};

TEST_F(MeetEnemyTest, AHopperTurnsAtItsMeetTimeAndHopsItsCountWithItsDelay) {
    HopperEnemy* hopper = Spawn<HopperEnemy>("HopperEnemy", 0.0f);
    ASSERT_NE(hopper, nullptr);
    ASSERT_NE(hopper->GetDisplayNode(), nullptr);
    // It sits with its back to the hero until he is about to reach it.
    EXPECT_EQ(hopper->GetDirection(), -1);
    EXPECT_LT(hopper->GetDisplayNode()->GetTransform().LocalScale().x, 0.0f);
    // 40 units at 8 + 3 a second is about 3.6 s, well outside the 1.2 s meet time, and also beyond
    // the 12 units at which a hopper alerts.
    Player* hero = Hero(-40.0f);
    Steps({hopper}, 10);
    EXPECT_FALSE(hopper->HasStartedJump());
    EXPECT_EQ(hopper->GetState(), HopperEnemy::State::IDLE);

    // 1.2 s at 8 + 3 units a second: 13.2 units away it goes.
    hero->SetPosition({hopper->GetPosition().x - 13.0f, 0.0f});
    std::vector<int> hopSteps;
    HopperEnemy::State last = hopper->GetState();
    for (int step = 0; step < 600; ++step) {
        Steps({hopper});
        // Only the change into JUMP is noted, so a hop that stays in the air for many steps counts
        // once. The state is read before the loop so that a hop in step 0 is seen too.
        if (hopper->GetState() == HopperEnemy::State::JUMP && last != HopperEnemy::State::JUMP) hopSteps.push_back(step);
        last = hopper->GetState();
    }
    EXPECT_TRUE(hopper->HasStartedJump());
    // Direction 1 faces the hero here although he stands to the left: the hopper ends up at a
    // lower x with a positive display scale.
    EXPECT_EQ(hopper->GetDirection(), 1);
    EXPECT_GT(hopper->GetDisplayNode()->GetTransform().LocalScale().x, 0.0f);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(hopSteps.size(), 3u) << "three hops and then it stays";
    EXPECT_EQ(hopSteps[0], 0) << "the first hop comes at once";
    // Each later hop waits its 0.35 s on the ground (the air time comes on top).
    for (std::size_t i = 1; i < hopSteps.size(); ++i) {
        EXPECT_GT(static_cast<float>(hopSteps[i] - hopSteps[i - 1]) * dt, 0.35f);
    }
    EXPECT_LT(hopper->GetPosition().x, X0 - 3.0f) << "it hopped towards the hero";
    Clear(hero, {hopper});
}

TEST_F(MeetEnemyTest, AHopperAlertsOnceAndItsDeathIsARewardingKill) {
    HopperEnemy* hopper = Spawn<HopperEnemy>("HopperEnemy", 0.0f);
    ASSERT_NE(hopper, nullptr);
    Steps({hopper}, 5);
    // Within 12 units, too far for its meet time: it shows that it has seen him, once.
    Player* hero = Hero(-11.0f);
    // Has to come before the first step: at RUN, 11 units would be inside the 13.2 at which the
    // hopper sets off, and it would hop.
    hero->SetTargetSpeed(0.0f);
    Steps({hopper});
    EXPECT_EQ(hopper->GetState(), HopperEnemy::State::ALERT);
    engine::Animator* machine = hopper->GetDisplayNode()->GetComponent<engine::Animator>();
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->Playback().GetTrigger("Alert"));
    // Cleared by hand so that a second alert during the next 30 steps would show up as the trigger
    // being set again.
    machine->ResetTrigger("Alert");
    Steps({hopper}, 30);
    EXPECT_FALSE(machine->Playback().GetTrigger("Alert"));
    EXPECT_FALSE(hopper->HasStartedJump()) << "a hero who does not run never meets it";

    // Taken before the hits and compared after both, so the second hit is also shown to add no
    // kill and no blood.
    const int kills = Kills();
    const int blood = CountShowing("AlienDeathBlood");
    EXPECT_TRUE(hopper->GetHit(1, Touch(*hero, {1.0f, 0.0f})));
    EXPECT_FALSE(hopper->GetHit(1, Touch(*hero, {1.0f, 0.0f}))) << "a dead hopper is not killed twice";
    EXPECT_EQ(Kills() - kills, 1);
    EXPECT_EQ(CountShowing("AlienDeathBlood") - blood, 1);
    Clear(hero, {hopper});
}

TEST_F(MeetEnemyTest, ASaucerPatrolsBetweenItsEndsAndTurnsWithinAUnitOfEach) {
    // Placed by a section: no offset, its patrol 6 units left.
    const std::vector<std::string> properties{"0", "-6", "0"};
    UFOPatrolEnemy* saucer = Spawn<UFOPatrolEnemy>("UFOPatrolEnemy", 0.0f, 3.0f, &properties);
    ASSERT_NE(saucer, nullptr);
    Player* hero = Hero(-40.0f);
    Steps({saucer}, 5);
    EXPECT_EQ(saucer->GetState(), UFOPatrolEnemy::State::IDLE);
    EXPECT_FLOAT_EQ(saucer->GetPosition().y, 3.0f) << "it hangs in the air";

    hero->SetPosition({saucer->GetPosition().x - 15.0f, 0.0f});  // 15 / 8 < 2 s
    Steps({saucer});
    ASSERT_EQ(saucer->GetState(), UFOPatrolEnemy::State::PATROL);
    EXPECT_FLOAT_EQ(saucer->GetMoveDirection().x, -1.0f);
    // Out of the hero's reach again so that nothing but the patrol goes on.
    hero->SetPosition({saucer->GetPosition().x - 200.0f, 0.0f});
    float leftmost = saucer->GetPosition().x;
    // Counts reversals: the first comes near the far end, the second once it is back near its
    // start.
    int turns = 0;
    Vector2 lastDirection = saucer->GetMoveDirection();
    for (int i = 0; i < 400; ++i) {
        Steps({saucer});
        leftmost = std::min(leftmost, saucer->GetPosition().x);
        if (saucer->GetMoveDirection().x != lastDirection.x) ++turns;
        lastDirection = saucer->GetMoveDirection();
    }
    EXPECT_GE(turns, 2) << "there and back again";
    EXPECT_GT(leftmost, X0 - 6.0f) << "it turns short of its far end";
    // The far end is X0 - 6, so a turn within a unit of it means reaching about X0 - 5. The slack
    // is the distance covered in one step at 4 units a second.
    EXPECT_LE(leftmost, X0 - 5.0f + 4.0f * dt);
    EXPECT_NEAR(saucer->GetPosition().y, 3.0f, 1e-3f);
    Clear(hero, {saucer});
}

TEST_F(MeetEnemyTest, ASaucerWithoutAPatrolStaysWhereItIs) {
    const std::vector<std::string> properties{"0", "0", "0"};
    UFOPatrolEnemy* saucer = Spawn<UFOPatrolEnemy>("UFOPatrolEnemy", 0.0f, 3.0f, &properties);
    ASSERT_NE(saucer, nullptr);
    Player* hero = Hero(-5.0f);
    Steps({saucer}, 30);
    EXPECT_NE(saucer->GetState(), UFOPatrolEnemy::State::IDLE);
    // Both ends of this patrol are the same point, so a direction worked out from their distance
    // could divide by zero; a NaN position would show it here.
    EXPECT_TRUE(std::isfinite(saucer->GetPosition().x) && std::isfinite(saucer->GetPosition().y));
    EXPECT_NEAR(saucer->GetPosition().x, X0, 1e-4f);
    EXPECT_NEAR(saucer->GetPosition().y, 3.0f, 1e-4f);
    Clear(hero, {saucer});
}

TEST_F(MeetEnemyTest, TheSaucersDroneFollowsTheHerosDistanceAndItsPackGoesWithIt) {
    const int refs = UfoLoopRefs();
    UFOPatrolEnemy* saucer = SaucerOnScreen();
    ASSERT_NE(saucer, nullptr);
    // The reference is taken during the spawn itself, before any frame has run and before the
    // drone can be heard.
    EXPECT_EQ(UfoLoopRefs(), refs + 1);
    ASSERT_TRUE(FramesUntil([&] { return saucer->GetLoopSound() != nullptr; })) << "the drone starts once loaded";
    EXPECT_FALSE(saucer->IsWaitingToPlaySound());
    struct Case {
        float distance;
        float volume;
    };
    // The expected volumes follow 5 / distance, capped at 1: 5 / 2 gives 1, 5 / 10 gives 0.5, 5 /
    // 20 gives 0.25. The sign does not matter, and neither does the saucer's height of 3, which
    // would otherwise lower 0.5 to about 0.48.
    for (const Case c : {Case{2.0f, 1.0f}, Case{5.0f, 1.0f}, Case{-10.0f, 0.5f}, Case{20.0f, 0.25f}}) {
        Player* hero = Hero(saucer->GetPosition().x - X0 + c.distance, 0.0f);
        hero->SetTargetSpeed(0.0f);
        Steps({saucer});
        EXPECT_NEAR(saucer->GetLoopSound()->Volume(), c.volume, 1e-4f) << "hero " << c.distance << " away";
        hero->Unspawn();
        // The game must not go on pointing at a hero who has been unspawned when the next one
        // arrives or the next frame runs.
        GameTestPeer::SetPlayer(*game, nullptr);
    }
    // Retired alive, it takes its drone and its pack along.
    engine::Ref<engine::AudioSource> drone = saucer->GetLoopSound();
    // Marking does not remove it yet; the frames that follow do. The Ref then reads null once the
    // audio source is gone, which a plain pointer could not tell.
    saucer->MarkUnspawn();
    Frame(2);
    EXPECT_EQ(drone.Get(), nullptr);
    EXPECT_EQ(UfoLoopRefs(), refs);
}

TEST_F(MeetEnemyTest, AKilledSaucerKeepsItsPackUntilItsDeathSoundHasPlayed) {
    const int refs = UfoLoopRefs();
    UFOPatrolEnemy* saucer = SaucerOnScreen();
    ASSERT_NE(saucer, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return saucer->GetLoopSound() != nullptr; }));
    engine::Ref<engine::AudioSource> drone = saucer->GetLoopSound();
    const int kills = Kills();
    const int blasts = CountShowing("UFOExplosion");
    // It takes two hits of 1: the first returns false and leaves it alive, the second returns true
    // for the kill.
    EXPECT_FALSE(saucer->GetHit(1, {}));
    EXPECT_TRUE(saucer->GetHit(1, {}));
    EXPECT_EQ(Kills() - kills, 1);
    EXPECT_EQ(CountShowing("UFOExplosion") - blasts, 1);
    ASSERT_NE(drone.Get(), nullptr);
    EXPECT_FALSE(drone->IsPlaying()) << "the drone stops with it";
    Frame();  // the spawner takes it away, and the drone's object goes
    EXPECT_EQ(drone.Get(), nullptr);
    EXPECT_EQ(UfoLoopRefs(), refs + 1) << "its death sound still needs the pack";
    EXPECT_TRUE(FramesUntil([&] { return UfoLoopRefs() == refs; }, 600)) << "released once the sound has played";
}

TEST_F(MeetEnemyTest, ASaucerRetiredWhileItsPackLoadsNeverStartsItsDrone) {
    // Another pack on its way keeps the saucer's sound routine waiting.
    SoundMgr::Instance().LoadSoundPack("Test_SlowPack");
    ASSERT_TRUE(SoundMgr::Instance().IsLoadingSound());
    // Counted before the spawn, so a drone started by this saucer would raise the number.
    const std::size_t loops = SoundMgr::Instance().LoopingAudioSources().size();
    UFOPatrolEnemy* saucer = Spawn<UFOPatrolEnemy>("UFOPatrolEnemy", 0.0f, 3.0f);
    ASSERT_NE(saucer, nullptr);
    EXPECT_TRUE(saucer->IsWaitingToPlaySound());
    saucer->MarkUnspawn();
    ASSERT_TRUE(FramesUntil([] { return !SoundMgr::Instance().IsLoadingSound(); }));
    // A few frames beyond the end of loading give the waiting sound routine its chance to run, so
    // a drone started late would still be caught.
    Frame(5);
    EXPECT_EQ(SoundMgr::Instance().LoopingAudioSources().size(), loops) << "no drone holds a looping slot";
    SoundMgr::Instance().UnloadSoundPack("Test_SlowPack");
}

TEST_F(MeetEnemyTest, AJumperJumpsOrDropsThroughItsPlatformAtItsMeetTime) {
    struct Case {
        const char* name;
        bool onPlatform;
        const char* direction;  // the section's first property
        float target;
        bool acts;
        bool dropsThrough;
    };
    const Case cases[] = {
        {"on the ground it jumps up, whatever it was told", false, "-1", RUN, true, false},
        {"on a platform, told to drop", true, "-1", RUN, true, true},
        {"on a platform, told to jump", true, "1", RUN, true, false},
        {"on a platform, told nonsense", true, "5", RUN, false, false},
        {"hero not running", false, "1", 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index, taken from its address, spaces the cases 15 units apart from -30 to
        // 30. The platforms stay in the world between cases and are only 4 wide, so none reaches
        // into the next case.
        const float x = -30.0f + 15.0f * static_cast<float>(&c - cases);
        const float floor = c.onPlatform ? 3.0f : 0.0f;
        if (c.onPlatform) AddOneWayPlatform(x, 2.0f, floor);
        const std::vector<std::string> properties{c.direction, "0"};
        JumperEnemy* jumper = Spawn<JumperEnemy>("JumperEnemy", x, floor, &properties);
        ASSERT_NE(jumper, nullptr);
        Player* hero = Hero(x - 40.0f);
        hero->SetTargetSpeed(c.target);
        Steps({jumper}, 5);
        ASSERT_EQ(jumper->GetState(), JumperEnemy::State::IDLE);
        ASSERT_NEAR(jumper->GetPosition().y, floor, 0.05f);
        // 0.45 s at 8: 3.6 units away.
        hero->SetPosition({jumper->GetPosition().x - 3.5f, 0.0f});
        // The jump is over well before the last step, so its height has to be followed on the way;
        // the final position shows only where the jumper landed.
        float highest = jumper->GetPosition().y;
        for (int i = 0; i < 120; ++i) {
            Steps({jumper});
            highest = std::max(highest, jumper->GetPosition().y);
        }
        // Compared as two truths, so the cases that should not jump are also held to less than a
        // unit of rise. A drop from 3 never gets above its floor, and both sides are false.
        EXPECT_EQ(highest > floor + 1.0f, c.acts && !c.dropsThrough) << "highest " << highest;
        EXPECT_NEAR(jumper->GetPosition().y, c.dropsThrough ? 0.0f : floor, 0.05f);
        EXPECT_EQ(jumper->GetState(), JumperEnemy::State::IDLE);
        EXPECT_FALSE(jumper->IsFallingThrough());
        // Once is all.
        EXPECT_FALSE(jumper->ShouldJump());
        Clear(hero, {jumper});
    }
}

TEST_F(MeetEnemyTest, AJumperToldToChooseDropsOrJumpsAtRandom) {
    AddOneWayPlatform(0.0f, 2.0f, 3.0f);
    const std::vector<std::string> properties{"0"};
    JumperEnemy* jumper = Spawn<JumperEnemy>("JumperEnemy", 0.0f, 3.0f, &properties);
    ASSERT_NE(jumper, nullptr);
    Player* hero = Hero(-40.0f);
    Steps({jumper}, 5);
    hero->SetPosition({jumper->GetPosition().x - 1.0f, 0.0f});
    Steps({jumper});
    EXPECT_TRUE(jumper->HasJumped());
    // Either outcome passes, so the test does not depend on the random draw. What must hold is
    // that the 0 has become -1 or 1 and that falling through goes with -1 alone.
    EXPECT_TRUE(jumper->GetJumpDirection() == -1 || jumper->GetJumpDirection() == 1) << jumper->GetJumpDirection();
    EXPECT_EQ(jumper->IsFallingThrough(), jumper->GetJumpDirection() == -1);
    Clear(hero, {jumper});
}

}  // namespace
}  // namespace gromble::test
