// The hero stack on the real game: deaths with and without a spare, rescues, the revive flow and its menus.

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "actors/LadderCtrler.h"
#include "actors/Spaceship.h"
#include "core/GraphicProfiler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// Plays the game with a started run and a hero, and follows him through kills, rescues and
// revivals. A case sets something off through the game, then runs frames until a condition holds
// and reads the result from the game, the menu stack or the log. A switch replaces the hero
// object, so a pointer from Hero() is good only until the next switch or unspawn. Helpers that
// return a value report trouble with EXPECT and hand back an empty or false result, which the
// caller has to check.
class HeroStackTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // At this level a hero killed with a spare below him plays his death out in the level; at
        // 0 he vanishes at once. SpareHeroTest sets its own level afterwards.
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
        if (!game->HasPlayer()) game->StartRun();
        Frame();
        ASSERT_TRUE(game->HasPlayer()) << "no hero in the run";
    }

    Player* Hero() const { return game->GetPlayer(); }
    // The place where the hero is displayed, without depth. Rescues and ships are aimed at this
    // point.
    physics::Vector2 HeroShown() const {
        const engine::Vector3 p = game->GetPlayerDisplayPosition();
        return {p.x, p.y};
    }
    // Gives false when the frames run out, so a caller has to assert the result; otherwise the
    // checks after it would look at a game that has not got there yet.
    bool WaitUntil(const std::function<bool()>& done, int frames = 900) { return harness.RunUntil(done, frames); }
    bool SwitchDone() {
        return WaitUntil([this] { return !game->IsChangingPlayer(); });
    }
    // The preloaded hero freed right where the current hero is, so he takes over without a flight.
    std::string RescueAtHero() {
        engine::SceneObject* freed = game->GetNextPlayerSceneNode();
        EXPECT_NE(freed, nullptr);
        // A function that returns a value cannot use the fatal ASSERT macros, so a missing hero is
        // reported above and the helper leaves by hand.
        if (freed == nullptr) return {};
        // Copied before the push: from then on the node is in the game's hands, and a push during
        // a switch even destroys it.
        const std::string id = freed->Name();
        game->PushPlayer(freed, HeroShown());
        EXPECT_TRUE(SwitchDone());
        return id;
    }
    // The hero stands still from now on, so that only the carriers and the flights move.
    void StopHero() {
        GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
        // Setting the base speed to zero does not have to stop him on the spot; these frames let
        // him come to rest.
        Frame(90);
    }
    // Only for cases where the manager exists, as it dereferences the instance. The case that
    // destroys the manager asks Instance() itself afterwards.
    UIManager& UI() const { return *UIManager::Instance(); }
    bool MenuOnStack(MenuScene::MenuType type) const {
        const auto& stack = UI().MenuStack();
        return std::any_of(stack.begin(), stack.end(), [type](const UIManager::MenuStackItem& item) {
            // Looks at the whole stack, not just its top, so a menu covered by another is found
            // too. An item may have no scene yet, hence the test before the type is read.
            return item.menuScene && item.menuScene->GetMenuType() == type;
        });
    }
    // Counts over everything logged so far, so the cases expect totals: a menu pushed once stays
    // at 1 when a later death must not push it again.
    int LinesWith(std::string_view text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                              [text](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // The last hero dies and his revival runs up to the decision.
    bool DieAndWaitForTheQuestion() {
        EXPECT_TRUE(game->KillPlayer());
        // Asks for the hero on each frame and allows for none, since he can be missing while the
        // frames run.
        return WaitUntil([this] { return Hero() != nullptr && Hero()->ShouldCheckRevive(); });
    }
};

TEST_F(HeroStackTest, TheHeroIsGivenHisOwnSpeedPlusTheOffsetOfTheStretch) {
    Player* hero = Hero();
    const float own = hero->GetObjectPropertyAsFloat("Speed");
    ASSERT_GT(own, 0.0f);
    Frame(30);
    EXPECT_FLOAT_EQ(hero->GetTargetSpeed(), own);
    game->SetPlayerSpeedOffset(3.0f);
    Frame();
    EXPECT_FLOAT_EQ(hero->GetTargetSpeed(), own + 3.0f);
    // Takes the offset away again: the target is his own speed, not his speed plus the last
    // offset.
    game->SetPlayerSpeedOffset(PlayerSpeedController::NO_OFFSET);
    Frame();
    EXPECT_FLOAT_EQ(hero->GetTargetSpeed(), own);
}

TEST_F(HeroStackTest, AKillIsRefusedWithoutAHeroAndWhileHeroesOrEnvironmentsChange) {
    Player* hero = Hero();
    GameTestPeer::SetInEnvTransition(*game, true);
    EXPECT_FALSE(game->KillPlayer());
    GameTestPeer::SetInEnvTransition(*game, false);
    EXPECT_TRUE(hero->IsPlaying());

    // Puts a second hero on the stack, so that the kill starts a switch. With a single hero it
    // would lead to his revival instead.
    RescueAtHero();
    ASSERT_EQ(game->GetPlayerRemainLife(), 2);
    ASSERT_TRUE(game->KillPlayer());
    ASSERT_TRUE(game->IsChangingPlayer());
    EXPECT_FALSE(game->KillPlayer()) << "a second kill during the switch would cost a second life";
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(game->GetPlayerRemainLife(), 1);

    game->UnspawnPlayer();
    EXPECT_FALSE(game->KillPlayer());
}

TEST_F(HeroStackTest, TheLastHeroDiesIntoHisRevivalAndKeepsHisPlaceOnTheStack) {
    const std::string id = game->GetPlayerName();
    ASSERT_TRUE(game->KillPlayer());
    EXPECT_EQ(Hero()->GetState(), Player::State::DIE);
    EXPECT_EQ(game->GetPlayerNameStack(), std::vector<std::string>{id});
    EXPECT_TRUE(WaitUntil([this] { return Hero()->IsReincarnating(); }));
}

// The parameter is the game effect level, which decides what becomes of the killed hero.
class SpareHeroTest : public HeroStackTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpareHeroTest, AKillWithASpareBringsTheLowerHeroInWhereTheTopOneDied) {
    const int effectLevel = GetParam();
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, effectLevel);
    const std::string first = game->GetPlayerName();
    const std::string rescued = RescueAtHero();
    ASSERT_EQ(game->GetPlayerName(), rescued);
    Frame(30);

    // A Ref reads as null once its object is gone. The killed hero can therefore be checked after
    // the switch, where a plain pointer might dangle.
    engine::Ref<Player> killed = Hero();
    const physics::Vector2 diedAt = killed->GetPosition();
    ASSERT_TRUE(game->KillPlayer());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the world stands still during the switch";
    ASSERT_TRUE(SwitchDone());

    Player* spare = Hero();
    ASSERT_NE(spare, nullptr);
    EXPECT_NE(spare, killed.Get());
    EXPECT_EQ(game->GetPlayerName(), first);
    EXPECT_EQ(game->GetPlayerNameStack(), std::vector<std::string>{first});
    EXPECT_EQ(game->GetPlayerRemainLife(), 1);
    EXPECT_NEAR(spare->GetPosition().x, diedAt.x, 0.5f);
    EXPECT_TRUE(spare->IsInvincible());
    // A little below the 3 s that a switch grants, to leave room for the frames that have run
    // since.
    EXPECT_GT(spare->GetInvincibleTime(), 2.5f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    bool killedInLevel = false;
    // Looks for the killed hero among the objects of the level. The Ref is tested first, so that a
    // destroyed hero does not match a null entry.
    for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node != nullptr; node = node->Next()) {
        killedInLevel = killedInLevel || (killed && node->value == killed.Get());
    }
    if (effectLevel == 0) {
        EXPECT_FALSE(killedInLevel);
        EXPECT_TRUE(killed == nullptr || killed->GetSceneNode() == nullptr) << "he vanishes at once";
    } else {
        ASSERT_TRUE(killedInLevel) << "he plays his death out in the level";
        EXPECT_EQ(killed->GetState(), Player::State::DIE);
    }
}

INSTANTIATE_TEST_SUITE_P(EffectLevels, SpareHeroTest, ::testing::Values(0, 1));

TEST_F(HeroStackTest, AFreedHeroFliesInRealTimeAndTheWorldCrawlsWhileHeTakesOver) {
    // With a scale of 0 a flight on game time would not arrive at all, and with 0.5 it would take
    // twice as long. The same half second in both rounds shows that real time counts.
    for (const float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        StopHero();  // each freed hero flies to one who stands still
        engine::SceneObject* freed = game->GetNextPlayerSceneNode();
        ASSERT_NE(freed, nullptr);
        const std::string id = freed->Name();
        const int lifeBefore = game->GetPlayerRemainLife();
        Game::SetTimeScale(scale);
        game->PushPlayer(freed, HeroShown() + physics::Vector2{0.0f, 10.0f});
        const float start = engine::Time::UnscaledTimeSinceStart();
        // He arrives and the world crawls while the banner shows him: 10 units at 20 a second; the arrival is
        // seen at the end of a frame.
        ASSERT_NE(game->GetRescueEffect(), nullptr);
        ASSERT_TRUE(WaitUntil([&] { return game->GetRescueEffect()->IsShowing(); }));
        EXPECT_NEAR(engine::Time::UnscaledTimeSinceStart() - start, 0.5f, 2.5f / 60.0f);
        EXPECT_FLOAT_EQ(Game::GetDesiredTimeScale(), 0.1f);
        // The camera makes up for the slow world: 0.1 times 10 is 1, so it moves at its usual
        // pace.
        EXPECT_FLOAT_EQ(game->GetGameCamera()->GetTimeScale(), 10.0f);
        EXPECT_EQ(game->GetPlayerRemainLife(), lifeBefore) << "he takes over once the banner has shown";
        ASSERT_TRUE(SwitchDone());
        EXPECT_GT(game->GetPlayerRemainLife(), lifeBefore);
        EXPECT_FALSE(game->GetRescueEffect()->IsShowing());
        // After the switch the scale is 1, not the 0 or 0.5 that was set before the push.
        EXPECT_FLOAT_EQ(Game::GetDesiredTimeScale(), 1.0f);
        EXPECT_FLOAT_EQ(game->GetGameCamera()->GetTimeScale(), 1.0f);

        EXPECT_EQ(game->GetPlayerName(), id);
        EXPECT_EQ(game->GetPlayerNameStack().back(), id);
        const auto& rescuable = game->GetPlayerNameList();
        // A hero on the stack is no longer up for rescue. The next one has been prepared from the
        // names that remain, and stays inactive until his turn.
        EXPECT_EQ(std::find(rescuable.begin(), rescuable.end(), id), rescuable.end());
        engine::SceneObject* next = game->GetNextPlayerSceneNode();
        ASSERT_NE(next, nullptr) << "heroes are left to rescue";
        EXPECT_FALSE(next->ActiveSelf());
        EXPECT_NE(std::find(rescuable.begin(), rescuable.end(), next->Name()), rescuable.end());
    }
}

TEST_F(HeroStackTest, ACageOpenedDuringASwitchLosesItsHeroAndNoFurtherRescueIsOffered) {
    // Gives the hero a spare, without which the kill would start a revival and no switch for the
    // cage to fall into.
    RescueAtHero();
    ASSERT_TRUE(game->KillPlayer());
    engine::Ref<engine::SceneObject> freed = game->GetNextPlayerSceneNode();
    ASSERT_TRUE(freed);
    game->PushPlayer(freed.Get(), HeroShown());
    EXPECT_EQ(game->GetNextPlayerSceneNode(), nullptr);
    ASSERT_TRUE(SwitchDone());
    Frame();
    EXPECT_FALSE(freed);
    // Two lives less the kill: the hero from the cage does not count.
    EXPECT_EQ(game->GetPlayerRemainLife(), 1);
    EXPECT_EQ(game->GetNextPlayerSceneNode(), nullptr);
}

TEST_F(HeroStackTest, RevivesAreOfferedUpToTheLimitAndThenDeclinedWithoutTheMenu) {
    // One below the limit, so that a single revival uses up the allowance.
    GameTestPeer::SetReviveNumber(*game, Game::MAX_REVIVE_PER_RUN - 1);
    ASSERT_TRUE(DieAndWaitForTheQuestion());
    ASSERT_TRUE(WaitUntil([this] { return MenuOnStack(MenuScene::MenuType::MENU_REVIVE); }, 120));
    // The answer is in place before the menu closes, so that it is already there when the game
    // carries on.
    game->SetRevivable(true);
    UI().PopMenu();
    ASSERT_TRUE(WaitUntil([this] { return Hero()->IsPlaying(); }, 1200)) << "the ship brings him back";
    EXPECT_EQ(game->GetReviveNumber(), Game::MAX_REVIVE_PER_RUN);
    EXPECT_FALSE(game->CanRevive());
    EXPECT_EQ(LinesWith("Push menu MenuRevive"), 1);
    // The second death is set off only when the protection from the revival has run out.
    ASSERT_TRUE(WaitUntil([this] { return !Hero()->IsInvincible(); }));

    ASSERT_TRUE(DieAndWaitForTheQuestion());
    ASSERT_TRUE(WaitUntil([this] { return !game->HasPlayer(); }, 600)) << "carried away without a question";
    // The total still stands at 1. Reading the log also catches a menu that came and went between
    // two looks at the stack.
    EXPECT_EQ(LinesWith("Push menu MenuRevive"), 1);
    EXPECT_TRUE(WaitUntil([this] { return MenuOnStack(MenuScene::MenuType::MENU_RESULT); }, 120));
}

TEST_F(HeroStackTest, ADeclinedReviveEndsTheRunOnlyOnceTheShipHasCarriedTheHeroAway) {
    const std::string id = game->GetPlayerName();
    ASSERT_TRUE(DieAndWaitForTheQuestion());
    ASSERT_TRUE(WaitUntil([this] { return MenuOnStack(MenuScene::MenuType::MENU_REVIVE); }, 120));
    game->SetRevivable(false);
    UI().PopMenu();
    ASSERT_TRUE(WaitUntil([this] { return Hero()->GetReincarnateStep() == Player::ReincarnateStep::CAPTURED; }));

    // The result menu waits for the ship.
    bool sawResultWithHero = false;
    ASSERT_TRUE(WaitUntil([&] {
        if (game->HasPlayer()) sawResultWithHero = sawResultWithHero || MenuOnStack(MenuScene::MenuType::MENU_RESULT);
        return !game->HasPlayer();
    }));
    EXPECT_FALSE(sawResultWithHero);
    ASSERT_TRUE(WaitUntil([this] { return MenuOnStack(MenuScene::MenuType::MENU_RESULT); }, 120));
    EXPECT_EQ(game->GetPlayerNameStack(), std::vector<std::string>{id}) << "the stack keeps the last hero";
    EXPECT_EQ(LinesWith("Refused to push MenuResult"), 0);
}

TEST_F(HeroStackTest, ARevivePushRefusedByATransitionIsAskedAgain) {
    ASSERT_TRUE(game->KillPlayer());
    // Keep the stack busy from just before the question until the menu has been asked for.
    ASSERT_TRUE(WaitUntil([this] { return Hero()->GetReincarnateStep() == Player::ReincarnateStep::UP; }));
    bool sawQuestionWhileBusy = false;
    ASSERT_TRUE(WaitUntil([&] {
        // Set once the question coincides with a transition, and kept. From then on the condition
        // no longer touches the stack, so the transition can finish and the revive menu can come.
        sawQuestionWhileBusy = sawQuestionWhileBusy || (Hero()->ShouldCheckRevive() && UI().IsInTransition());
        if (!sawQuestionWhileBusy && !UI().IsInTransition()) {
            if (MenuOnStack(MenuScene::MenuType::MENU_CHEAT)) {
                UI().PopMenu();
            } else {
                UI().PushMenu(MenuScene::MenuType::MENU_CHARACTER);  // a menu that leaves the game running
            }
        }
        return MenuOnStack(MenuScene::MenuType::MENU_REVIVE);
    }, 900));
    EXPECT_TRUE(sawQuestionWhileBusy);
    EXPECT_EQ(GameTestPeer::ReviveStep(*game), 2);
    EXPECT_TRUE(Hero()->ShouldCheckRevive()) << "still waiting for the answer, not declined";
}

TEST_F(HeroStackTest, WithoutAUIManagerTheReviveIsDeclinedAndTheRunEnds) {
    ASSERT_TRUE(game->KillPlayer());
    // The manager is removed while the revival is under way but the question is still to come, so
    // the game meets the missing menu at the very moment it wants to ask.
    ASSERT_TRUE(WaitUntil([this] { return Hero()->GetReincarnateStep() == Player::ReincarnateStep::UP; }));
    UI().Owner().Destroy();
    // The destruction takes effect with a frame; the check below makes sure that no instance is
    // left before the case goes on.
    Frame();
    ASSERT_EQ(UIManager::Instance(), nullptr);
    ASSERT_TRUE(WaitUntil([this] { return !game->HasPlayer(); }, 900));
    EXPECT_EQ(LinesWith("No revive menu"), 1);
    EXPECT_EQ(LinesWith("Run over"), 1);
}

// A design table that raises the dash gauge's maximum above 100.
class RaisedDashTest : public HeroStackTest {
protected:
    void SetUp() override {
        // Has to be in place before the base set-up starts the game and the run, so that the hero
        // is made with the raised maximum. The value is given as text and arrives as the number
        // 160.
        harness.Resources().Put("Database/GameSetting.json",
                                R"({"values":[{"ID":"MAX_DASH_VALUE","Value":"160"}]})");
        HeroStackTest::SetUp();
    }
};

TEST_F(RaisedDashTest, FullDashFillsTheHerosOwnMaximumSoThatHisDashCanStart) {
    Player* hero = Hero();
    ASSERT_EQ(hero->GetDashValueMax(), 160);
    hero->SetDashValue(0.0f);
    game->SetFullDash();
    // A fill up to a fixed 100 would leave this gauge 60 short.
    EXPECT_FLOAT_EQ(hero->GetDashValue(), 160.0f);
    EXPECT_TRUE(hero->CanActiveDash());
}

TEST_F(HeroStackTest, TheFirstRunLoadsTheRunSoundsInOrderAndOnlyOnce) {
    const std::vector<std::string> packs = {"Environment_SFX",    "Environment_SFX2",     "Environment_SFX3",
                                            "Rescue_SFX",         "Enemy_StaticEnemy",    "Enemy_StaticEnemy2",
                                            "Enemy_BigStaticEnemy", "Enemy_MovingEnemy", "Enemy_HopEnemy",
                                            "Firework_SFX"};
    std::vector<std::string> loaded;
    // Keeps the listed packs in the order of the log, repeats included, and passes over the
    // others, such as the heroes' own. One comparison then covers order, gaps and double loads.
    for (const std::string& line : logLines) {
        const std::string marker = "Load sound pack : ";
        const auto at = line.find(marker);
        if (at == std::string::npos) continue;
        // Takes the whole rest of the line, because Environment_SFX is also the beginning of two
        // other names and a search for it would find all three.
        const std::string pack = line.substr(at + marker.size());
        if (std::find(packs.begin(), packs.end(), pack) != packs.end()) loaded.push_back(pack);
    }
    EXPECT_EQ(loaded, packs);

    game->UnspawnPlayer();
    game->StartRun();
    EXPECT_EQ(LinesWith("Load sound pack : Environment_SFX2"), 1);
    EXPECT_GE(LinesWith("Load sound pack : Player_" + game->GetPlayerName() + "_Angry"), 1);
}

// --- the carriers ---

TEST_F(HeroStackTest, TheLadderCatchesUpOnceCarriesTheHeroThroughHisDashAndFliesOff) {
    // The ladder comes while the booster offer holds the hero back.
    StopHero();
    engine::Ref<engine::SceneObject> node = ObjectSpawner::Instance()->SpawnSceneNode("Ladder");
    ASSERT_TRUE(node);
    LadderCtrler* ladder = node->GetComponent<LadderCtrler>();
    ASSERT_NE(ladder, nullptr);
    node->GetTransform().SetLocalPosition({0.0f, 7.0f, 3.0f});
    // Init() replaces the x and the y set above, 30 units behind the hero and at ground height,
    // and leaves the depth of 3 alone.
    ladder->Init();
    EXPECT_FLOAT_EQ(ladder->GetPosition().x, game->GetPlayerPosition().x - 30.0f);
    EXPECT_FLOAT_EQ(ladder->GetPosition().y, 0.0f) << "it comes in at ground height";
    EXPECT_FLOAT_EQ(ladder->GetPosition().z, 3.0f);

    int frames = 0;
    ASSERT_TRUE(WaitUntil([&] {
        // Counts the checks, so that the time to catch up can be compared with 30 frames, half a
        // second at 60 a second.
        ++frames;
        return ladder->GetState() == LadderCtrler::LadderState::AttachedPlayer;
    }, 60));
    EXPECT_LE(frames, 30) << "it catches up within half a second";
    Frame();
    Player* hero = Hero();
    ASSERT_TRUE(hero->IsDashing());
    // Type 1 marks the ladder's dash. The check at the end tells it from another dash that the
    // hero may be in by then.
    EXPECT_EQ(hero->GetDashType(), 1);
    Frame(10);
    EXPECT_NEAR(ladder->GetPosition().x, HeroShown().x, 0.01f) << "the hero carries it";
    EXPECT_NEAR(ladder->GetHangPosition().y, hero->GetHangPoint()->GetTransform().Position().y, 0.01f);

    ASSERT_TRUE(WaitUntil([&] { return ladder->GetState() == LadderCtrler::LadderState::End; }, 400));
    EXPECT_FALSE(hero->IsDashing() && hero->GetDashType() == 1);
    // Either outcome counts as gone: the node destroyed, or kept but inactive.
    EXPECT_TRUE(WaitUntil([&] { return !node || !node->ActiveInHierarchy(); }, 120)) << "back to its pool";
}

TEST_F(HeroStackTest, SmoothDampApproachesWithoutOvershootAndRespectsItsSpeedLimit) {
    // Carried from call to call. SmoothDamp() writes the current speed back into it, and a fresh
    // value each frame would start the motion from rest again.
    physics::Vector2 velocity;
    physics::Vector2 at{-30.0f, 0.0f};
    float previousGap = 30.0f;
    for (int i = 0; i < 30; ++i) {
        const physics::Vector2 next = LadderCtrler::SmoothDamp(at, {}, velocity, 0.02f, 100.0f, 1.0f / 60.0f);
        // At 100 units a second a frame covers at most 1.67. The 30 units take at least 18 frames
        // that way, which leaves 12 of the 30 to settle.
        EXPECT_LE((next - at).Length(), 100.0f / 60.0f + 0.05f) << "frame " << i;
        EXPECT_LE(next.x, 0.0f) << "never past the target";
        EXPECT_LE(-next.x, previousGap);
        previousGap = -next.x;
        at = next;
    }
    EXPECT_LT(previousGap, 0.2f);
    // A step of zero time must give back the old place, although the target is elsewhere and speed
    // may be left from the loop.
    EXPECT_EQ(LadderCtrler::SmoothDamp(at, {5.0f, 5.0f}, velocity, 0.02f, 100.0f, 0.0f).x, at.x) << "no time, no move";
}

class SpaceshipTest : public HeroStackTest {
protected:
    // Keeps the node in the fixture, so that a case can still ask what became of it after the ship
    // has been destroyed.
    Spaceship* Spawn() {
        node = ObjectSpawner::Instance()->SpawnSceneNode("Spaceship");
        EXPECT_TRUE(node);
        return node ? node->GetComponent<Spaceship>() : nullptr;
    }
    engine::Ref<engine::SceneObject> node;
};

TEST_F(SpaceshipTest, TheShipComesDownTwentyFiveUnitsInHalfASecondAndFliesAwayAboveTheScreen) {
    StopHero();
    Spaceship* ship = Spawn();
    ASSERT_NE(ship, nullptr);
    const float top = game->GetScreenTop();
    // 15 below the top of the screen, while the ship starts 10 above it: together the 25 units of
    // the descent.
    const physics::Vector2 waitAt{12.0f, top - 15.0f};
    ship->Appear(waitAt);
    EXPECT_EQ(ship->GetState(), Spaceship::State::APPEAR);
    EXPECT_FLOAT_EQ(ship->GetPosition().y, top + 10.0f);
    // Half a second is 30 frames. After 29 the ship is still on its way, after 31 it has arrived.
    Frame(29);
    EXPECT_EQ(ship->GetState(), Spaceship::State::APPEAR);
    Frame(2);
    EXPECT_EQ(ship->GetState(), Spaceship::State::WAIT);
    // Compared exactly: the ship ends on the given point itself and not merely close to it.
    EXPECT_EQ(ship->GetPosition().x, waitAt.x);
    EXPECT_EQ(ship->GetPosition().y, waitAt.y);
    Frame(30);
    EXPECT_EQ(ship->GetState(), Spaceship::State::WAIT);

    ship->Away();
    EXPECT_FALSE(ship->HasGotAway());
    ASSERT_TRUE(WaitUntil([&] { return ship->HasGotAway(); }, 60));
    EXPECT_FLOAT_EQ(ship->GetPosition().x, waitAt.x + 5.0f);
    // The top is read again here, since the screen's edge need not be where it was when the ship
    // came.
    EXPECT_FLOAT_EQ(ship->GetPosition().y, game->GetScreenTop() + 10.0f);
    EXPECT_EQ(ship->GetLoopAudioSource(), nullptr) << "the engine stops as it leaves";
}

TEST_F(SpaceshipTest, TheEngineStartsAfterItsStartSoundAndIsMutedUnderAMenuOnlyInFlight) {
    Spaceship* ship = Spawn();
    ASSERT_NE(ship, nullptr);
    ship->Appear({HeroShown().x, game->GetScreenTop() - 15.0f});
    EXPECT_TRUE(ship->IsPlayingStartSound());
    EXPECT_EQ(ship->GetLoopAudioSource(), nullptr);
    const float start = engine::Time::TimeSinceStart();
    ASSERT_TRUE(WaitUntil([&] { return ship->GetLoopAudioSource() != nullptr; }, 240));
    const auto clip = engine::Resources::Load<engine::AudioClip>("Audios/SFX/laser");
    ASSERT_TRUE(clip);
    // The engine may start in the frame in which the clip runs out, so up to one frame less than
    // its length is accepted.
    EXPECT_GE(engine::Time::TimeSinceStart() - start, clip->Length() - 1.0f / 60.0f);
    EXPECT_FALSE(ship->IsPlayingStartSound());
    engine::Ref<engine::AudioSource> loop = ship->GetLoopAudioSource();
    EXPECT_TRUE(loop->Loop());

    // Waiting with a menu over it: heard.
    UI().PushMenu(MenuScene::MenuType::MENU_OPTIONS);
    // The check that follows is about a menu that stands, so the transition of the push has to be
    // over first.
    ASSERT_TRUE(WaitUntil([&] { return !UI().IsInTransition(); }, 120));
    Frame();
    EXPECT_FALSE(loop->Mute());
    // Flying with a menu over it: silent, and heard again once the menu is gone.
    ship->Fly();
    Frame();
    EXPECT_TRUE(loop->Mute());
    UI().PopMenu();
    ASSERT_TRUE(WaitUntil([&] { return !UI().IsMenuOnScreen(); }, 120));
    Frame();
    EXPECT_FALSE(loop->Mute());

    ship->Destroy();
    // The ship lets go of its engine sound at once; the source itself is gone only after the next
    // frame, which the Ref shows below.
    EXPECT_EQ(ship->GetLoopAudioSource(), nullptr);
    Frame();
    EXPECT_FALSE(loop) << "its channel goes with it";
    EXPECT_TRUE(!node || !node->ActiveInHierarchy());
}

TEST_F(SpaceshipTest, AShipDestroyedBeforeItsEngineStartsStaysSilent) {
    // A Ref, because the ship may no longer exist after Destroy() and the frames that follow.
    engine::Ref<Spaceship> ship = Spawn();
    ASSERT_TRUE(ship);
    ship->Appear({HeroShown().x, game->GetScreenTop() - 15.0f});
    ship->Destroy();
    EXPECT_FALSE(ship->IsPlayingStartSound());
    Frame(120);
    // A ship that went back to its pool still exists and must have no engine sound; one that was
    // really destroyed has nothing left to check.
    if (ship) {
        EXPECT_EQ(ship->GetLoopAudioSource(), nullptr);
    }
}

}  // namespace
}  // namespace gromble::test
