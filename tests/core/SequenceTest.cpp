// The sequences of a run on the real game: the booster offer before a run, the restart after it and the
// choice of the next environment.

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "actors/LadderCtrler.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "generation/SectionSpawner.h"
#include "progression/GameSave.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "support/GameSession.h"
#include "ui/BoosterBarMgr.h"
#include "ui/BoosterItem.h"
#include "ui/PopupBooster.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Result = PopupBooster::BoosterType;
// The offer comes and goes with its sequence, so it is looked up by this path each time.
constexpr const char* OFFER = "UI/Back/PopupBooster";

// A started game whose save says which tutorials are done, with the menu closed and no run yet.
class SequenceTest : public CoreFixture {
protected:
    // The tutorial bits must be stored before the session starts, because they decide which
    // sequence the game begins with. The function is void since the ASSERT macros return without a
    // value; the game is passed on through the member.
    void StartGame(int tutorialBits) {
        engine::Prefs::SetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, tutorialBits);
        game = session.Start();
        ASSERT_NE(game, nullptr) << "the game did not start";
        ASSERT_TRUE(session.CloseMenus());
    }
    // The flag is static and would otherwise carry over into the next test.
    void TearDown() override { Game::EnableRecord = false; }

    // The limit counts frames, so a condition that never comes true ends in a failed check instead
    // of a hang.
    bool WaitUntil(const std::function<bool()>& done, int frames = 600) { return harness.RunUntil(done, frames); }
    // An object already marked for destruction can still be found by its path, so it is treated as
    // gone. Tests ask again after running frames rather than keep the pointer.
    static PopupBooster* Offer() {
        engine::SceneObject* node = engine::SceneObject::Find(OFFER);
        return node != nullptr && !node->IsBeingDestroyed() ? node->GetComponent<PopupBooster>() : nullptr;
    }
    // Also holds when no sequence was running, which the tutorial table relies on for its rows
    // that start none.
    bool SequenceOver() {
        return WaitUntil([this] { return game->GetCurrentSequenceType() == Game::SequenceType::NONE; });
    }
    // Counts lines containing the text, so a shorter text covers more: "Load sound pack :
    // Helicopter" matches both the SFX and the BGM pack. The match is case-sensitive, which keeps
    // "Unload sound pack" out of a count for "Load sound pack".
    int LinesWith(std::string_view text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Answers from the first active double medal item among six places. Empty places are passed
    // over, and a missing bar counts as not showing it.
    static bool ShowsEndlessDoubleMedals() {
        const BoosterBarMgr* bar = BoosterBarMgr::Instance();
        for (int i = 0; bar != nullptr && i < 6; ++i) {
            const BoosterItem* item = bar->Item(i);
            if (item != nullptr && item->IsActive() && item->GetBoosterType() == UI_BOOSTER_TYPE::DBCOIN) {
                return item->IsInfinity();
            }
        }
        return false;
    }
    static bool LadderInScene() {
        const engine::SceneObject* ladder = engine::SceneObject::Find("Ladder");
        return ladder != nullptr && !ladder->IsBeingDestroyed();
    }

    // The harness belongs to the base class, so it is constructed before the session that takes
    // it.
    GameSession session{harness};
    Game* game = nullptr;
};

// --- the booster offer ---

struct BoosterCase {
    // Becomes part of the generated test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    bool ownsRocket;
    bool ownsDoubleMedals;
    // Decides which button the test presses and which effects it then expects.
    Result result;
    RecordElement counted;  // NONE: nothing counted
};

class BoosterOfferTest : public SequenceTest, public ::testing::WithParamInterface<BoosterCase> {};

// Follows one offer from waiting behind the menu, through the press of a button, to the traces it
// leaves on the hero, the booster bar, the sounds and the record.
TEST_P(BoosterOfferTest, OpensASecondIntoTheRunAndActsOnItsResult) {
    const BoosterCase& c = GetParam();
    StartGame(static_cast<int>(Game::TutorialStep::BASIC_TUTORIAL));
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::BOOSTER) << "the offer waits while the menu shows";
    EXPECT_TRUE(Game::EnableRecord);
    ASSERT_NE(Offer(), nullptr);
    // The offer object already exists at this point but is disabled, so finding it does not mean
    // that it shows.
    EXPECT_FALSE(Offer()->IsEnabled()) << "not shown before the run";
    // The stock is set before the offer opens. The skipped case owns both boosters, so its
    // unchanged counters come from the skipping and not from having nothing to use.
    GameSave::Instance().SetBoosterHelicopterAmount(c.ownsRocket ? 1 : 0);
    GameSave::Instance().SetBoosterDoubleMedalsAmount(c.ownsDoubleMedals ? 1 : 0);
    // The counters are compared as differences, so the test does not depend on their starting
    // values.
    const int helicopterUses = RunRecord::Instance().Get(RecordElement::USE_HELICOPTER);
    const int doubleUses = RunRecord::Instance().Get(RecordElement::USE_DOUBLE_MEDAL);
    // Drops the lines of the start-up, so the sound pack counts below cover the offer alone.
    logLines.clear();

    harness.RunFrames(30);
    EXPECT_FALSE(Offer()->IsEnabled()) << "still no run, still no offer";
    game->StartRun();
    ASSERT_TRUE(WaitUntil([] { return Offer() != nullptr && Offer()->IsEnabled(); }, 300));
    EXPECT_EQ(LinesWith("Load sound pack : Helicopter_SFX"), 1);
    EXPECT_EQ(LinesWith("Load sound pack : Helicopter_BGM"), 1);

    PopupBooster* offer = Offer();
    if (c.result == Result::HELICOPTER) {
        offer->OnRocketButtonPress();
    } else if (c.result == Result::DOUBLE_MEDAL) {
        // The watch video button is the way to the double medals. This case owns one, and its use
        // is counted.
        offer->OnWatchVideoButtonPress();
    } else {
        offer->OnSkipButtonPressed();
    }
    ASSERT_TRUE(SequenceOver());
    EXPECT_EQ(Offer(), nullptr) << "the offer is gone with its sequence";
    Player* hero = game->GetPlayer();
    ASSERT_NE(hero, nullptr);

    EXPECT_EQ(LadderInScene(), c.result == Result::HELICOPTER);
    EXPECT_FLOAT_EQ(hero->GetMedalBonusMuliplier(), c.result == Result::DOUBLE_MEDAL ? 2.0f : 1.0f);
    EXPECT_EQ(ShowsEndlessDoubleMedals(), c.result == Result::DOUBLE_MEDAL);
    // Both packs were loaded for the offer. Without the helicopter each must be unloaded once, 1 +
    // 1 = 2; with it neither may be, because the ride still needs them.
    const int unloads = LinesWith("Unload sound pack : Helicopter_SFX") + LinesWith("Unload sound pack : Helicopter_BGM");
    EXPECT_EQ(unloads, c.result == Result::HELICOPTER ? 0 : 2) << "the helicopter keeps its sounds";
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::USE_HELICOPTER) - helicopterUses,
              c.counted == RecordElement::USE_HELICOPTER ? 1 : 0);
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::USE_DOUBLE_MEDAL) - doubleUses,
              c.counted == RecordElement::USE_DOUBLE_MEDAL ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Results, BoosterOfferTest,
    ::testing::Values(BoosterCase{"Rocket", true, false, Result::HELICOPTER, RecordElement::USE_HELICOPTER},
                      BoosterCase{"DoubleMedals", false, true, Result::DOUBLE_MEDAL, RecordElement::USE_DOUBLE_MEDAL},
                      BoosterCase{"Skipped", true, true, Result::NONE, RecordElement::NONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, TheRunOpensOnTheMenuSectionUntilTheOfferAndTheDistanceCounts) {
    StartGame(static_cast<int>(Game::TutorialStep::BASIC_TUTORIAL));
    SectionSpawner* sections = SectionSpawner::Instance();
    ASSERT_NE(sections, nullptr);
    // The menu section is held in place while the offer is pending. The test of an offer that
    // cannot be made expects an empty name here instead.
    EXPECT_EQ(sections->GetOverrideSectionName(), "Menu");
    game->StartRun();
    ASSERT_TRUE(WaitUntil([] { return Offer() != nullptr && Offer()->IsEnabled(); }, 300));
    EXPECT_TRUE(Game::EnableRecord);
    harness.RunFrames(120);
    EXPECT_GT(game->GetNormalRunDistance(), 0.0f) << "the distance of a run after the offer counts";
}

TEST_F(SequenceTest, ARestartAskedBeforeTheRunEndsTheOfferAndTheNextOneWaits) {
    StartGame(static_cast<int>(Game::TutorialStep::BASIC_TUTORIAL));
    ASSERT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::BOOSTER);
    game->RestartGame(true);
    // RestartGame is a request that takes effect some frames later. Waiting first for the restart
    // to begin keeps the second wait from passing simply because nothing has started yet.
    ASSERT_TRUE(WaitUntil([this] { return game->IsRestarting(); }, 60)) << "the offer waiting for a hero lets it go";
    ASSERT_TRUE(WaitUntil([this] { return !game->IsRestarting(); }, 300));
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::BOOSTER) << "the restart starts a new offer";
    EXPECT_NE(Offer(), nullptr);
}

TEST_F(SequenceTest, ARestartDuringTheOfferClosesItFirst) {
    StartGame(static_cast<int>(Game::TutorialStep::BASIC_TUTORIAL));
    game->StartRun();
    ASSERT_TRUE(WaitUntil([] { return Offer() != nullptr && Offer()->IsEnabled(); }, 300));
    // The argument false asks for another run straight away, without the menu, which is why a hero
    // must exist at the end.
    game->RestartGame(false);
    ASSERT_TRUE(WaitUntil([this] { return game->IsRestarting(); }, 300)) << "the offer closed, the restart follows";
    ASSERT_TRUE(WaitUntil([this] { return !game->IsRestarting(); }, 300));
    EXPECT_NE(game->GetPlayer(), nullptr) << "the same hero runs again";
}

TEST_F(SequenceTest, AnOfferThatCannotBeMadeIsARunWithoutBooster) {
    // Replaces the offer's template with text that does not parse. It must be in the store before
    // StartGame, since the offer is prepared during the start.
    engine::Resources::Store().Put("UI/PopupBooster.json", "not a template");
    StartGame(static_cast<int>(Game::TutorialStep::BASIC_TUTORIAL));
    EXPECT_EQ(LinesWith("The booster offer cannot be made"), 1);
    EXPECT_EQ(SectionSpawner::Instance()->GetOverrideSectionName(), "") << "no menu section held for an offer";
    game->StartRun();
    // The failed offer must not leave its sequence hanging, or the run would stay blocked behind
    // it.
    ASSERT_TRUE(SequenceOver());
    EXPECT_TRUE(Game::EnableRecord);
    // The shorter text covers both helicopter packs, so zero means that neither was loaded.
    EXPECT_EQ(LinesWith("Load sound pack : Helicopter"), 0);
}

// --- the tutorials ---

// A main tutorial of our own: it locks every key but the jump, waits for the hero's jump and frees them all.
constexpr int ONLY_JUMP_FREE = 6;
// Call before StartGame, which begins the script. Its first two commands leave the mask at
// ONLY_JUMP_FREE, the third holds it there until the hero jumps, and the last brings it to 0.
void PutMainTutorial() {
    engine::Resources::Store().Put("TutorialScripts/TutorialMainScript.txt",
                                   "lock_key all\nunlock_key jump\nwait action jump\nunlock_key all\n");
}

TEST_F(SequenceTest, TheFirstLaunchRunsTheMainTutorialAndItsEndIsStoredAndRecorded) {
    PutMainTutorial();
    // No bit is set, so not even the basic tutorial counts as done.
    StartGame(0);
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::TUTORIAL_MAIN);
    EXPECT_FALSE(Game::EnableRecord) << "nothing of the basic tutorial counts";
    EXPECT_EQ(GameTestPeer::KeyMask(*game), ONLY_JUMP_FREE);
    game->StartRun();
    // The hero runs without jumping, so the script must still be at its wait and the distance
    // still at zero.
    harness.RunFrames(10);
    EXPECT_EQ(game->GetNormalRunDistance(), 0.0f);
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::TUTORIAL_MAIN) << "the lesson waits for the jump";
    EXPECT_FALSE(game->FinishBasicTutorial());
    // The tap makes the hero jump, which is what the script is waiting for.
    harness.Tap();
    ASSERT_TRUE(SequenceOver());
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 0) << "the script freed the keys";
    EXPECT_TRUE(game->FinishBasicTutorial());
    // The finished step is stored under the same key that StartGame writes, so the next launch
    // would find it done.
    EXPECT_EQ(engine::Prefs::GetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, 0), 1);
    // The text is what the session answers when nothing is stored under the key, so a different
    // answer proves a save.
    EXPECT_NE(session.Stored(GameSave::KEY_RUN_RECORD), "<no save>") << "the game was saved";
    EXPECT_TRUE(Game::EnableRecord);
    EXPECT_EQ(GameTestPeer::TutorialWaitTime(*game), 0.0f);
}

TEST_F(SequenceTest, ATutorialCutShortByARestartSetsNothingAndFreesTheKeys) {
    PutMainTutorial();
    StartGame(0);
    ASSERT_EQ(GameTestPeer::KeyMask(*game), ONLY_JUMP_FREE);
    game->RestartGame(true);
    ASSERT_TRUE(WaitUntil([this] { return game->IsRestarting(); }, 10));
    // The script never reached its last command, so the keys must be freed by the interruption
    // itself. Otherwise the next run would start with them locked.
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 0);
    EXPECT_FALSE(game->FinishBasicTutorial());
    // With the step still unset, the tutorial has to come up again after the restart.
    EXPECT_EQ(engine::Prefs::GetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, 0), 0);
    ASSERT_TRUE(WaitUntil([this] { return !game->IsRestarting(); }, 300));
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::TUTORIAL_MAIN) << "offered again";
}

TEST_F(SequenceTest, LaterTutorialsStartAfterTheirWaitAndTheAirStrikeOnlyAfterARestart) {
    struct Case {
        const char* name;
        // Tutorial bits already set: 1 leaves the cage as the next one, 3 the air strike, 7 the
        // frenzy, and 15 leaves none.
        int done;
        // Number of restarts recorded so far. The air strike row with 0 starts nothing even after
        // a wait of 30.
        int tries;
        // The wait has to be exceeded, not just reached: 10.0 starts nothing and 10.1 starts the
        // cage. For the air strike the same holds at 20.0 and 20.1.
        float waited;
        Game::SequenceType starts;
    };
    using T = Game::SequenceType;
    const Case cases[] = {
        {"cage, not yet", 1, 0, 10.0f, T::NONE},
        {"cage", 1, 0, 10.1f, T::TUTORIAL_CAGE},
        {"air strike before any restart", 3, 0, 30.0f, T::NONE},
        {"air strike, not yet", 3, 1, 20.0f, T::NONE},
        {"air strike", 3, 1, 20.1f, T::TUTORIAL_AIRSTRIKE},
        {"frenzy", 7, 2, 20.1f, T::TUTORIAL_FRENZY},
        {"all done", 15, 2, 100.0f, T::NONE},
    };
    // Scripts of our own that end a frame after they start: what is looked at is which tutorial starts.
    for (const char* script : {"TutorialCageScript", "TutorialAirStrikeScript", "TutorialFrenzyScript"}) {
        engine::Resources::Store().Put(std::string("TutorialScripts/") + script + ".txt", "wait until 0\n");
    }
    // Everything is marked done so that the start brings no tutorial of its own; the loop then
    // sets the state for each row.
    StartGame(15);
    game->StartRun();
    ASSERT_TRUE(SequenceOver());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTestPeer::SetTutorialStep(*game, c.done);
        GameTestPeer::SetTutorialWaitTime(*game, c.waited);
        RunRecord::Instance().Set(RecordElement::TRY_AGAIN_TIME, c.tries);
        // Called directly after the setters, with no frame between, so the wait time is exactly
        // the row's value when it is compared.
        game->CheckTutorialSequence();
        EXPECT_EQ(game->GetCurrentSequenceType(), c.starts);
        // Ends what the row started, so the next one begins with no sequence running.
        ASSERT_TRUE(SequenceOver());
    }
}

// --- the restart ---

struct RestartCase {
    const char* name;
    // Passed to RestartGame: true ends in the main menu without a hero, false in a new run.
    bool selectPlayer;
    // Narrows the list of environments to the current one. Otherwise the restart must come out
    // with a different one.
    bool sameEnvironment;
};

class RestartTest : public SequenceTest, public ::testing::WithParamInterface<RestartCase> {};

// Puts recognisable values into a running game, restarts it, and sorts what must be rebuilt from
// what must survive, for both ways of ending and both kinds of environment.
TEST_P(RestartTest, RebuildsTheLevelAndEndsInTheMenuOrARun) {
    const RestartCase& c = GetParam();
    StartGame(static_cast<int>(Game::TutorialStep::ALL));
    const std::string before = game->GetEnvironmentName();
    // With the current environment alone on the list, the choice can only stay.
    if (c.sameEnvironment) GameTestPeer::SetEnvironmentNameList(*game, {before});
    game->StartRun();
    ASSERT_TRUE(SequenceOver());
    ASSERT_NE(game->GetPlayer(), nullptr);
    const std::string startHero = game->GetStartPlayName();
    // Builds up some distance first, so that a zero after the restart shows a reset and not a hero
    // who never moved.
    harness.RunFrames(60);
    ASSERT_GT(game->GetRunDistance(), 0.0f);
    const float totalRunTime = game->GetTotalRunTime();
    // The key mask and the marker must come through the restart unchanged, while the revive number
    // has to fall back from 2 to 0.
    GameTestPeer::SetKeyMask(*game, 2);
    GameTestPeer::SetReviveNumber(*game, 2);
    game->AddMarker("Kept", {1.0f, 2.0f});
    // Kept for comparing addresses alone. After a change of environment the object may be gone, so
    // it is not read through this pointer.
    Background* oldBackground = GameTestPeer::GetBackground(*game);
    const int tries = RunRecord::Instance().Get(RecordElement::TRY_AGAIN_TIME);
    logLines.clear();

    game->RestartGame(c.selectPlayer);
    ASSERT_TRUE(WaitUntil([this] { return game->IsRestarting(); }, 120));
    EXPECT_FALSE(Game::EnableRecord) << "nothing counts while the level is rebuilt";
    ASSERT_TRUE(WaitUntil([this] { return !game->IsRestarting(); }, 300));
    // Read at once, because the wait for the menu further down runs more frames and a hero already
    // running would have left zero by then.
    const float distanceAfter = game->GetRunDistance();

    // Comparing two truth values checks both directions: the name must stay in one kind of case
    // and must change in the other.
    EXPECT_EQ(game->GetEnvironmentName() == before, c.sameEnvironment);
    EXPECT_EQ(GameTestPeer::GetBackground(*game) == oldBackground, c.sameEnvironment);
    const int newPacks = LinesWith("Load sound pack : Environment_" + game->GetEnvironmentName() + "_BGM");
    const int oldPacks = LinesWith("Unload sound pack : Environment_" + before + "_BGM");
    // A change loads the new music pack once and unloads the old one once. Staying touches
    // neither, so the same pack is not dropped and loaded again.
    EXPECT_EQ(newPacks, c.sameEnvironment ? 0 : 1);
    EXPECT_EQ(oldPacks, c.sameEnvironment ? 0 : 1);

    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::TRY_AGAIN_TIME), tries + 1);
    EXPECT_EQ(game->GetReviveNumber(), 0);
    EXPECT_EQ(GameTestPeer::TutorialWaitTime(*game), 0.0f);
    EXPECT_GE(game->GetTotalRunTime(), totalRunTime) << "the lifetime clock goes on";
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 2);
    EXPECT_EQ(game->GetMarker("Kept").y, 2.0f);
    EXPECT_EQ(game->GetEnvironmentRunCount(), 0);

    const auto inMenu = [] {
        const auto& stack = UIManager::Instance()->MenuStack();
        return std::any_of(stack.begin(), stack.end(), [](const UIManager::MenuStackItem& item) {
            return item.menuScene && item.menuScene->GetMenuType() == MenuScene::MenuType::MENU_MAIN;
        });
    };
    // For a restart into a run this wait must use up its 60 frames, which shows that the menu does
    // not turn up late either.
    EXPECT_EQ(WaitUntil(inMenu, 60), c.selectPlayer);
    if (c.selectPlayer) {
        EXPECT_EQ(game->GetPlayer(), nullptr);
        const SoundMgr& sound = SoundMgr::Instance();
        // The theme may be playing already or still be queued behind a delay; either will do.
        EXPECT_TRUE(sound.GetMusicName() == "menu_theme" || sound.GetMusicDelayName() == "menu_theme")
            << "the main menu's music, not " << sound.GetMusicName();
    } else {
        ASSERT_NE(game->GetPlayer(), nullptr);
        EXPECT_EQ(game->GetPlayerName(), startHero) << "the hero who started the last run";
        EXPECT_EQ(distanceAfter, 0.0f) << "from the start again";
    }
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::BOOSTER) << "a new offer for the next run";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestartTest,
                         ::testing::Values(RestartCase{"MenuOtherEnvironment", true, false},
                                           RestartCase{"MenuSameEnvironment", true, true},
                                           RestartCase{"RunOtherEnvironment", false, false},
                                           RestartCase{"RunSameEnvironment", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the choice of environment ---

struct ChoiceCase {
    const char* current;
    // Number of environment changes so far. It decides whether it is the mothership's turn,
    // whatever the draw says.
    int runCount;
    // Index into the list where the choice begins. Names that are not allowed are stepped over
    // from there, going back to the front at the end.
    int draw;
    const char* expected;
};

TEST(EnvironmentChoiceTest, KeepsAwayFromTheCurrentOneAndTheMothershipUntilItsTurn) {
    const std::vector<std::string> list{"Jungle", "Mothership", "Desert", "Snow"};
    // Counts of 2 and 5 give the mothership whatever is drawn, even when it is the current one;
    // counts of 0, 1 and 3 pass it over. With Snow current and a draw of 3, the choice starts on
    // Snow itself, steps past the end to index 0 and takes Jungle.
    const ChoiceCase cases[] = {
        {"Jungle", 0, 2, "Desert"},   // the draw itself
        {"Jungle", 0, 0, "Desert"},   // the current one skipped, then the mothership skipped
        {"Desert", 1, 0, "Jungle"},   // a draw on another environment
        {"Snow", 0, 1, "Desert"},     // the mothership skipped
        {"Snow", 1, 3, "Jungle"},     // the current one, wrapping round
        {"Jungle", 2, 0, "Mothership"},
        {"Mothership", 2, 3, "Mothership"},
        {"Mothership", 3, 1, "Desert"},
        {"Desert", 3, 2, "Snow"},
        {"Snow", 5, 1, "Mothership"},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(Game::ChooseEnvironment(list, c.current, c.runCount, c.draw), c.expected)
            << c.current << ", " << c.runCount << " changes, draw " << c.draw;
    }
    // Without a third name the choice can come back to the current one.
    EXPECT_EQ(Game::ChooseEnvironment({"Jungle", "Mothership"}, "Jungle", 0, 0), "Jungle");
    // An empty list gives an empty name, so the draw is not used as an index into nothing.
    EXPECT_EQ(Game::ChooseEnvironment({}, "Jungle", 0, 0), "");
}

TEST_F(SequenceTest, FewerThanThreeEnvironmentsAreOneErrorAtStartUp) {
    const auto scene = engine::Resources::Store().Read("Scenes/Game.json");
    ASSERT_TRUE(scene.Ok());
    std::string text = scene.data;
    // Must match the scene's text character for character, spaces included. If the scene's list
    // changes, the assertion below stops the test before it runs with an unshortened list.
    const std::string list = R"("environmentNameList": ["Jungle", "JungleNight", "Desert", "DesertNight", "Mothership"])";
    const auto at = text.find(list);
    ASSERT_NE(at, std::string::npos) << "the game scene's list of environments";
    text.replace(at, list.size(), R"("environmentNameList": ["Jungle", "Mothership"])");
    // The shortened scene has to be in the store before StartGame loads it.
    engine::Resources::Store().Put("Scenes/Game.json", text);
    StartGame(static_cast<int>(Game::TutorialStep::ALL));
    // One message in all is expected, so the complaint must not be repeated as the game goes on.
    EXPECT_EQ(LinesWith("at least three are needed"), 1);
}

}  // namespace
}  // namespace gromble::test
