// The tutorial script language: lines read into commands, and the commands run frame by frame on the real game.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/platform/Invariant.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "generation/SectionSpawner.h"
#include "generation/TutorialCommands.h"
#include "generation/TutorialManager.h"
#include "engine/ui/Text.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "support/CapturedLog.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"
#include "progression/Language.h"
#include "ui/TutorialPopup.h"

namespace gromble::test {
namespace {

// The step handed to the manager's Update: half a second of script time comes to about 30 calls.
constexpr float FRAME = 1.0f / 60.0f;

// Formats without the user's locale, so numbers read back as a script writes them, such as 1.5 or
// -1, and can be compared with the expected text.
std::string Num(float value) { return engine::Invariant::FormatFloat(value); }

// What a command was read as, in the script's own words.
std::string Describe(const Command& command) {
    // Tries the command types one by one and prints the fields that parsing filled in. A wait
    // needs a second round of casts, since its kind sits in the condition it owns.
    if (const auto* wait = dynamic_cast<const WaitCommand*>(&command)) {
        const WaitCondition* condition = wait->condition.get();
        // A wait without a condition is what "wait forever" is read as.
        if (condition == nullptr) return "wait";
        if (const auto* time = dynamic_cast<const Time_WaitCondition*>(condition)) return "wait until " + Num(time->_value);
        if (const auto* action = dynamic_cast<const UserAction_WaitCondition*>(condition)) {
            return "wait action " + action->_value;
        }
        if (const auto* marker = dynamic_cast<const Marker_WaitCondition*>(condition)) {
            return "wait marker_range " + marker->_markerName + " " + Num(marker->_value);
        }
        // Condition types not handled above end here, so a new one needs its own branch before a
        // table row can match it.
        return "wait ?";
    }
    if (const auto* call = dynamic_cast<const ActionCommand*>(&command)) return "call " + call->actionString + "(" + call->param + ")";
    if (const auto* scale = dynamic_cast<const SetTimeScaleCommand*>(&command)) return "time scale " + Num(scale->timeScale);
    if (const auto* show = dynamic_cast<const ShowUICommand*>(&command)) return "show " + show->path;
    if (dynamic_cast<const HideUICommand*>(&command) != nullptr) return "hide";
    if (const auto* ui = dynamic_cast<const UIActionCommand*>(&command)) {
        std::string out = "ui " + ui->actionString;
        // Brackets set parameters apart from the action name, and an absent one prints nothing:
        // "InitSubStep [3]" has one, "HideIndicator" none.
        if (ui->param1) out += " [" + *ui->param1 + "]";
        if (ui->param2) out += " [" + *ui->param2 + "]";
        return out;
    }
    if (const auto* step = dynamic_cast<const EnableStepByStepCommand*>(&command)) {
        return std::string("step by step ") + (step->value ? "on" : "off");
    }
    if (const auto* section = dynamic_cast<const SpawnSectionCommand*>(&command)) return "spawn " + section->name;
    if (const auto* marker = dynamic_cast<const SetMarkerCommand*>(&command)) {
        return "marker " + marker->name + " " + Num(marker->position.x) + "," + Num(marker->position.y);
    }
    // Printed as the bit mask: jump is 1, down is 2, dash is 4, and all is their sum, 7.
    if (const auto* lock = dynamic_cast<const LockCommand*>(&command)) {
        return "lock " + std::to_string(static_cast<int>(lock->keyMasksType));
    }
    if (const auto* unlock = dynamic_cast<const UnlockCommand*>(&command)) {
        return "unlock " + std::to_string(static_cast<int>(unlock->keyMasksType));
    }
    // Matches no expected text, so a command type added without a branch here fails its row
    // visibly.
    return "?";
}

TEST(TutorialTokenizerTest, EachLineBecomesItsCommandOrIsSkippedWithTheSyntaxLine) {
    // The log flag is separate from the command because a blank line makes no command and yet is
    // no syntax error.
    struct Case {
        const char* line;
        const char* command;  // "" when the line makes none
        bool logged;          // the "wrong syntax cmd : " line
    };
    // Words are matched by exact case, so "Wait" and "ALL" are refused, while true and false are
    // taken in any case. Surplus words after a complete command are ignored. Action names are not
    // checked at this stage: "call dance" is read without complaint.
    const std::vector<Case> cases = {
        {"wait until 1.5", "wait until 1.5", false},
        {"wait\taction   jump", "wait action jump", false},
        {"  wait marker_range gap1 2.5  ", "wait marker_range gap1 2.5", false},
        {"wait forever", "wait", false},
        {"wait until 0 extra words", "wait until 0", false},
        {"wait", "", true},
        {"wait until", "", true},
        {"wait until soon", "", true},
        {"wait marker_range gap1", "", true},
        {"wait action", "", true},
        {"Wait until 1", "", true},
        {"call set_fulldash", "call set_fulldash()", false},
        {"call set_override_reward TutorialAirStrike", "call set_override_reward(TutorialAirStrike)", false},
        {"call set_override_reward", "call set_override_reward()", false},
        {"call unset_override_reward", "call unset_override_reward()", false},
        {"call dance", "call dance()", false},
        {"call", "", true},
        {"set_time_scale 0.5", "time scale 0.5", false},
        {"set_time_scale half", "", true},
        {"set_time_scale -1", "", true},
        {"show_ui Tutorial/TutorialMainPopup", "show Tutorial/TutorialMainPopup", false},
        {"show_ui", "", true},
        {"hide_ui", "hide", false},
        {"ui_command HideIndicator", "ui HideIndicator", false},
        {"ui_command InitSubStep 3", "ui InitSubStep [3]", false},
        {"ui_command SetText 1 TUTORIAL_TEXT_DASH", "ui SetText [1] [TUTORIAL_TEXT_DASH]", false},
        {"ui_command", "", true},
        {"enable_step_by_step FaLsE", "step by step off", false},
        {"enable_step_by_step TRUE", "step by step on", false},
        {"enable_step_by_step 0", "", true},
        {"spawn_section Tutorial_Jump", "spawn Tutorial_Jump", false},
        {"spawn_section", "", true},
        {"set_marker gap1 12.5,-1", "marker gap1 12.5,-1", false},
        {"set_marker gap1 12.5", "", true},
        {"set_marker gap1 a,b", "", true},
        {"set_marker 3,4", "", true},
        {"lock_key all", "lock 7", false},
        {"lock_key jump", "lock 1", false},
        {"unlock_key down", "unlock 2", false},
        {"unlock_key dash", "unlock 4", false},
        {"lock_key left", "", true},
        {"lock_key ALL", "", true},
        {"jump", "", true},
        {"", "", false},
        {" \t  ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh capture for each case keeps an earlier syntax line from satisfying a later
        // check.
        CapturedLog log;
        // Gives a list that holds one command for a readable line and is empty otherwise.
        const auto commands = TutorialManager::Tokenizer(c.line);
        if (*c.command == '\0') {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(Describe(*commands[0]), c.command);
        }
        // The refused line is looked for along with the prefix, so the log has to quote the text
        // as it was written.
        EXPECT_EQ(log.HasLineWith({"wrong syntax cmd : ", c.line}), c.logged);
    }
}

TEST(TutorialTokenizerTest, LoadCutsAtEveryLineEndAndKeepsTheLinesItCanRead) {
    TutorialManager manager;
    CapturedLog log;
    // Mixes all three line ends. Cut up, it gives four lines with words and three blank ones;
    // "Wait until 1" is refused for its capital, which leaves three commands.
    manager.Load("lock_key all\r\n\r\n   \nWait until 1\rshow_ui Tutorial/TutorialTextPopup\n\nunlock_key all");
    ASSERT_EQ(manager.GetCommandCount(), 3u);
    EXPECT_EQ(Describe(*manager.GetCommand(0)), "lock 7");
    EXPECT_EQ(Describe(*manager.GetCommand(1)), "show Tutorial/TutorialTextPopup");
    EXPECT_EQ(Describe(*manager.GetCommand(2)), "unlock 7");
    // Loading points at the first command without running it; that is left to Update.
    EXPECT_EQ(manager.GetCurrentCommand(), 0);
    EXPECT_TRUE(log.HasLineWith({"wrong syntax cmd : Wait until 1"}));

    // Nothing readable: idle at once rather than running an empty list.
    manager.Load("\r\n\t\n");
    EXPECT_FALSE(manager.IsRunning());
    // Update reports whether the script is still going, so an idle manager answers false.
    EXPECT_FALSE(manager.Update(FRAME));
}

// Reads in binary so that carriage returns reach the parser unchanged. A file that cannot be
// opened gives an empty string, not an error, so callers have to check what they got.
std::string ReadData(const std::string& path) {
    std::ifstream in(std::filesystem::path(DataDir()) / path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at line feeds and drops one carriage return before each: "a\r\nb" gives "a" and "b".
// Blank lines stay in the list as empty strings, and a line feed at the very end adds no extra
// entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The four scripts the game's tutorial sequences load, read as the game reads them, and everything they name
// looked up in the shipped data: sections in the catalogue, popups among the templates, texts in every pack.
TEST(ShippedTutorialScriptsTest, EveryLineIsACommandAndEverythingItNamesExists) {
    std::set<std::string> sections;
    const std::vector<std::string> catalogue = Lines(ReadData("Sections/list.txt"));
    // Starts at 1 because the first line holds the count, not a name.
    for (std::size_t i = 1; i < catalogue.size(); ++i) sections.insert(catalogue[i]);
    std::vector<std::set<std::string>> packs;
    for (const std::string_view language : languages::NAMES) {
        std::set<std::string> keys;
        for (const std::string& line : Lines(ReadData("Localizations/" + std::string(language) + ".txt"))) {
            // The key is whatever stands before the first equals sign; lines without one carry no
            // text and are skipped.
            if (const auto equals = line.find('='); equals != std::string::npos) keys.insert(line.substr(0, equals));
        }
        packs.push_back(std::move(keys));
    }
    // True when no language pack lacks the key, so one missing translation is enough to fail a
    // script.
    const auto hasText = [&](const std::string& key) {
        for (const auto& pack : packs) {
            if (!pack.count(key)) return false;
        }
        return true;
    };
    // Component types that count as a tutorial popup. A script showing a popup of another type
    // fails below until the type is listed here.
    const std::set<std::string> popupKinds = {"TutorialMainPopup", "TutorialTextPopup", "TutorialText2Popup",
                                              "TutorialFrenzyPopup"};

    for (const char* name : {"TutorialMainScript", "TutorialCageScript", "TutorialAirStrikeScript", "TutorialFrenzyScript"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadData(std::string(TutorialManager::TUTORIAL_PATH) + name + ".txt");
        ASSERT_FALSE(text.empty());
        TutorialManager manager;
        CapturedLog log;
        manager.Load(text);
        EXPECT_FALSE(log.HasLineWith({"wrong syntax cmd"}));
        std::size_t lines = 0;
        // Counts the lines with something other than spaces and tabs, which are those the parser
        // does not pass over as blank.
        for (const std::string& line : Lines(text)) lines += line.find_first_not_of(" \t") != std::string::npos ? 1 : 0;
        ASSERT_EQ(manager.GetCommandCount(), lines) << "every line is one command";

        // Filled while walking the commands in order, so a marker wait is checked against the
        // markers set before it and not against later ones.
        std::set<std::string> markers;
        // Numbers the steps of this script from 0: its first InitSubStep needs TUTORIAL_TITLE_0,
        // the next TUTORIAL_TITLE_1.
        int step = 0;
        for (std::size_t i = 0; i < manager.GetCommandCount(); ++i) {
            const Command* command = manager.GetCommand(i);
            SCOPED_TRACE(Describe(*command));
            if (const auto* spawn = dynamic_cast<const SpawnSectionCommand*>(command)) {
                EXPECT_TRUE(sections.count(spawn->name)) << "not in the catalogue";
                const auto section = nlohmann::json::parse(ReadData("Sections/" + spawn->name + ".json"), nullptr, false);
                EXPECT_EQ(section.value("$type", ""), "SectionDef");
            } else if (const auto* marker = dynamic_cast<const SetMarkerCommand*>(command)) {
                // Inserting a name that is already present reports false, which is how a marker
                // set twice is caught.
                EXPECT_TRUE(markers.insert(marker->name).second) << "set twice";
            } else if (const auto* wait = dynamic_cast<const WaitCommand*>(command)) {
                // Waits on time, on a gesture or on nothing name no marker and pass through.
                if (const auto* near = dynamic_cast<const Marker_WaitCondition*>(wait->condition.get())) {
                    EXPECT_TRUE(markers.count(near->_markerName)) << "waited for before it is set";
                }
            } else if (const auto* show = dynamic_cast<const ShowUICommand*>(command)) {
                // With exceptions turned off, an empty or malformed file parses to a discarded
                // value, which is no object, so the assertion below reports it.
                const auto popup = nlohmann::json::parse(ReadData("UI/" + show->path + ".json"), nullptr, false);
                ASSERT_TRUE(popup.is_object()) << "no template";
                bool isPopup = false;
                // One matching component on the template's root is enough; components on child
                // nodes are not searched.
                for (const auto& component : popup["root"]["components"]) isPopup = isPopup || popupKinds.count(component.value("type", ""));
                EXPECT_TRUE(isPopup);
            } else if (const auto* ui = dynamic_cast<const UIActionCommand*>(command)) {
                // The text key is the last word of the commands that show one; a new step shows its title.
                if (ui->actionString == "ShowTutorial" || ui->actionString == "SetText") {
                    // In the three-word form the first parameter is an index and the key comes
                    // second, as in "SetText 1 TUTORIAL_TEXT_DASH". In the two-word form the key
                    // is the first parameter.
                    const std::string& key = ui->param2 ? *ui->param2 : *ui->param1;
                    EXPECT_TRUE(hasText(key)) << key;
                }
                if (ui->actionString == "InitSubStep") {
                    EXPECT_TRUE(hasText("TUTORIAL_TITLE_" + std::to_string(step++)));
                }
            }
        }
    }
}

// The started game with a hero running, every tutorial done so that no sequence of the game's own drives the
// manager meanwhile; the test drives it frame by frame as the tutorial sequence does.
class TutorialScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before the session starts, so that the preferences are there when the game loads.
        harness.SeedPrefs({{"isShowedConsent", 1}, {GameSave::PREF_COMPLETED_STEP_TUTORIAL, 15}});
        game = session.Start();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.CloseMenus());
        manager = TutorialManager::Instance();
        ASSERT_NE(manager, nullptr) << "the game makes its tutorial manager while loading";
        // A run may already be under way once the menus are closed, and starting another is then
        // unnecessary.
        if (!game->HasPlayer()) game->StartRun();
        ASSERT_TRUE(harness.RunUntil([&] { return game->HasPlayer() && game->GetPlayer()->IsPlaying(); }, 300));
        // The booster offer that opens every run has closed by itself, and its forced sections are laid.
        ASSERT_TRUE(harness.RunUntil([&] { return game->GetCurrentSequenceType() == Game::SequenceType::NONE; }, 900));
        harness.RunFrames(30);
    }
    void TearDown() override {
        // TearDown also runs after SetUp stopped at a failed assertion, when the manager may still
        // be null.
        if (manager != nullptr) manager->Unload();
    }

    // One frame of the game, then the script's turn, as the tutorial sequence takes it.
    bool Frame() {
        // The order matters: commands see the positions and gestures this frame produced. The
        // result is true while the script has more to do.
        harness.RunFrames(1);
        return manager->Update(FRAME);
    }
    // Frames until the script has ended; the number of frames it took, -1 when it did not end.
    int FramesToEnd(int maxFrames) {
        // Counts from 1, so a script that finishes in its first frame gives 1. Several tests
        // expect -1 to show that a wait is still holding.
        for (int i = 1; i <= maxFrames; ++i) {
            if (!Frame()) return i;
        }
        return -1;
    }
    // Locked keys as bits: 1 for jump, 2 for down, 4 for dash.
    int KeyMask() const { return GameTestPeer::KeyMask(*game); }

    // Declared before the session, which keeps a reference to it; members are destroyed in reverse
    // order, so the session goes first.
    HeadlessHarness harness;
    GameSession session{harness};
    Game* game = nullptr;
    TutorialManager* manager = nullptr;
};

TEST_F(TutorialScriptTest, StepByStepLetsOneCommandFinishAFrameAndOffRunsOnInTheSameFrame) {
    // Four commands of different kinds: one that ends at once, one that opens a popup, one that
    // holds, and one whose effect shows that the hold is over.
    const std::string lesson = "lock_key all\nshow_ui Tutorial/TutorialTextPopup\nwait action jump\nunlock_key all\n";

    manager->Load(lesson);
    EXPECT_TRUE(manager->IsStepByStep()) << "every load starts step by step";
    EXPECT_TRUE(Frame());
    EXPECT_EQ(KeyMask(), 7);
    EXPECT_EQ(manager->GetUIElement(), nullptr) << "the popup waits for the next frame";
    EXPECT_TRUE(Frame());
    EXPECT_NE(manager->GetUIElement(), nullptr);
    // The wait starts in this frame and holds through the next one.
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Frame()) << "no jump yet";
    game->SetUserAction("jump");
    // Calls Update without a game frame, so nothing but the gesture set by hand can have ended the
    // wait.
    EXPECT_TRUE(manager->Update(FRAME)) << "the wait ends; the unlock comes next frame";
    EXPECT_EQ(KeyMask(), 7);
    // The frame that finishes the last command already answers false; no further call is needed to
    // notice the end.
    EXPECT_FALSE(Frame());
    EXPECT_EQ(KeyMask(), 0);

    // Turning step by step off works within the same Update: the lock behind it does not wait for
    // the next frame.
    manager->Load("enable_step_by_step false\n" + lesson);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(KeyMask(), 7);
    EXPECT_NE(manager->GetUIElement(), nullptr) << "the lock, the popup and the wait's first check in one frame";
    game->SetUserAction("jump");
    EXPECT_FALSE(manager->Update(FRAME)) << "the unlock follows the wait at once";
    EXPECT_EQ(KeyMask(), 0);
}

TEST_F(TutorialScriptTest, WaitUntilCountsRealTimeNeverFinishingInItsFirstFrame) {
    // The first frame starts the wait even though no time is asked for, and the second ends it.
    manager->Load("wait until 0");
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(Frame());

    // Stopped time and a paused game do not hold the lesson up.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "time scale 0");
        manager->Load("enable_step_by_step false\nset_time_scale 0\nwait until 0.5");
        if (paused) Game::Pause();
        EXPECT_TRUE(Frame());
        // The frame above started the wait. Half a second at 60 frames a second is 30 more, with
        // one either way for rounding in the summed steps.
        const int frames = FramesToEnd(120);
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 31);
        if (paused) Game::Unpause();
        // Unloading hands back the time scale that the script had set to 0.
        manager->Unload();
        // The scale in force follows the desired one on the next frame, so it is read after a
        // frame has run.
        harness.RunFrames(1);
        EXPECT_FLOAT_EQ(Game::GetTimeScale(), 1.0f);
    }
}

TEST_F(TutorialScriptTest, WaitActionTakesTheGestureItNamesAndUsesItUp) {
    // With step by step off, both waits could end in one Update unless the first used the gesture
    // up.
    manager->Load("enable_step_by_step false\nwait action dash\nwait action dash");
    game->SetUserAction("jump");
    EXPECT_TRUE(manager->Update(FRAME));
    EXPECT_EQ(game->GetUserAction(), "jump") << "another gesture is left alone";
    game->SetUserAction("dash");
    EXPECT_TRUE(manager->Update(FRAME)) << "the second wait needs a second dash";
    EXPECT_EQ(game->GetUserAction(), "");
    // Index 0 is the switch and 1 the first wait, so 2 means that one dash ended exactly one wait.
    EXPECT_EQ(manager->GetCurrentCommand(), 2);
    game->SetUserAction("dash");
    EXPECT_FALSE(manager->Update(FRAME));

    // A real tap reaches the wait through the game's gestures; a locked jump does not.
    manager->Load("lock_key jump\nwait action jump");
    EXPECT_TRUE(Frame());
    harness.Tap();
    // Thirty frames without an end show that the locked tap never became the gesture.
    EXPECT_EQ(FramesToEnd(30), -1);
    // Loading another script leaves the key locked, so this one has to unlock jump before a tap
    // can count.
    manager->Load("unlock_key jump\nwait action jump");
    EXPECT_TRUE(Frame());
    harness.Tap();
    EXPECT_GT(FramesToEnd(30), 0);
}

TEST_F(TutorialScriptTest, MarkersCountFromTheNextSectionAndAMarkerNeverSetIsNeverReached) {
    SectionSpawner* sections = SectionSpawner::Instance();
    ASSERT_NE(sections, nullptr);
    // The markers are set between frames, with the offset the spawner has then.
    const Player* runner = game->GetPlayer();
    // Positions are read once and the script is run by a bare Update below, so neither the hero
    // nor the offset moves in between.
    const float hero = runner->GetPosition().x;
    const std::string y = "," + Num(runner->GetPosition().y);
    // The command adds the spawner's offset to the position it is given, so the offset is
    // subtracted here: (hero - 3 - offset) + offset lands 3 behind the hero. Step by step comes
    // back on before the waits so that each of them can be observed by itself.
    manager->Load("enable_step_by_step false\nset_marker here " + Num(hero - 3.0f - sections->GetOffsetX()) + y +
                  "\nset_marker ahead " + Num(hero + 6.0f - sections->GetOffsetX()) + y +
                  "\nenable_step_by_step true\nwait marker_range here 1\nwait marker_range ahead 2");
    EXPECT_TRUE(manager->Update(FRAME));
    ASSERT_TRUE(game->HasMarker("here"));
    EXPECT_NEAR(game->GetMarker("here").x, hero - 3.0f, 1e-3f) << "counted from the next section's start";
    EXPECT_NEAR(game->GetMarker("ahead").x, hero + 6.0f, 1e-3f);
    EXPECT_TRUE(Frame()) << "he is at the first marker";
    // Commands 0 to 3 ran in the bare Update and command 4 was the first wait, which leaves the
    // second at index 5.
    EXPECT_EQ(manager->GetCurrentCommand(), 5);
    const int frames = FramesToEnd(240);
    ASSERT_GT(frames, 1) << "he runs up to the second";
    // The bound lies 6.5 past his starting point, so he has to be beyond the marker itself, which
    // stands at 6.
    EXPECT_GE(game->GetPlayer()->GetPosition().x, hero + 7.0f - 0.5f);

    // With a range this wide, any position taken for the missing marker would count as reached, so
    // holding proves that the marker's existence is what is tested.
    manager->Load("wait marker_range nowhere 1000000");
    CapturedLog log;
    EXPECT_EQ(FramesToEnd(10), -1);
    int lines = 0;
    for (const std::string& line : log.lines) lines += line.find("nowhere") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << "logged once, not every frame";

    manager->Unload();
    EXPECT_FALSE(game->HasMarker("here")) << "unloading clears the markers";
}

TEST_F(TutorialScriptTest, SpawnSectionFinishesWhenTheSpawnerHasPlacedItAndKeysAndDashFollowTheScript) {
    SectionSpawner* sections = SectionSpawner::Instance();
    // The level may lay sections of its own meanwhile, so the count is compared as greater than
    // this and not as one more.
    const int before = sections->GetSectionCount();
    manager->Load("spawn_section Tutorial_End\nlock_key dash\nlock_key down\nunlock_key dash\ncall set_fulldash");
    EXPECT_TRUE(Frame());
    int frames = 1;
    // The index stays at 0 while the section is being laid; the limit ends the loop if that never
    // happens.
    while (manager->GetCurrentCommand() == 0 && frames < 300) {
        EXPECT_TRUE(Frame());
        ++frames;
    }
    EXPECT_EQ(manager->GetCurrentCommand(), 1);
    EXPECT_GT(sections->GetSectionCount(), before);
    EXPECT_TRUE(Frame());
    // Each lock adds its bit and each unlock removes its own: dash gives 4, down makes it 6, and
    // unlocking dash leaves 2.
    EXPECT_EQ(KeyMask(), 4);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(KeyMask(), 6);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(KeyMask(), 2);
    // Emptied first, so a full dash afterwards can only have come from the script's call.
    game->GetPlayer()->SetDashValue(0.0f);
    EXPECT_FALSE(Frame());
    EXPECT_FLOAT_EQ(game->GetPlayer()->GetDashValue(), static_cast<float>(game->GetPlayer()->GetDashValueMax()));
    manager->Unload();
    EXPECT_EQ(KeyMask(), 2) << "the locks are the sequence's to clear, not the script's";
    // The lock on down outlives the script, so the test clears all three bits itself.
    game->UnlockKeyMasks(7);
}

TEST_F(TutorialScriptTest, PopupsTakeTheWordsTheirFormsCarryAndGoOnceHidden) {
    const auto textOf = [](const TutorialPopup* popup, const char* name) {
        const engine::SceneObject* node = popup->Owner().FindDeep(name);
        return node != nullptr ? node->GetComponent<engine::Text>()->GetText() : std::string("<none>");
    };
    // Step by step is on, so each Frame below runs one of these commands. The closing wait keeps
    // the script going after the popup is hidden.
    manager->Load(
        "show_ui Tutorial/TutorialText2Popup\nui_command SetText 1 TUTORIAL_TEXT_DASH\n"
        "ui_command SetText TUTORIAL_TEXT_JUMP\nshow_ui Tutorial/TutorialMainPopup\nui_command InitSubStep 2\n"
        "ui_command CompleteSubStep\nui_command HideIndicator\nhide_ui\nwait until 100");
    EXPECT_TRUE(Frame());
    // Held by Ref because the popup is destroyed during the test: a Ref then tests false, where a
    // plain pointer would dangle.
    const engine::Ref<TutorialPopup> two(manager->GetUIElement());
    ASSERT_TRUE(two);
    EXPECT_TRUE(Frame());
    const std::string dash = Localization::Instance().GetString("TUTORIAL_TEXT_DASH");
    EXPECT_EQ(textOf(two.Get(), "text2"), dash) << "three words: the index and the key";
    EXPECT_TRUE(Frame());
    EXPECT_EQ(textOf(two.Get(), "text"), "") << "two words are not the two-text popup's form";
    EXPECT_EQ(textOf(two.Get(), "text2"), dash);

    EXPECT_TRUE(Frame());
    auto* main = dynamic_cast<TutorialMainPopup*>(manager->GetUIElement());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(two->IsHiding()) << "the next popup sends the last one away";
    EXPECT_TRUE(Frame());
    // InitSubStep sets the total, and CompleteSubStep in the next frame moves the current step
    // from there to 1.
    EXPECT_EQ(main->TotalSubStep(), 2);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(main->CurrentSubStep(), 1);
    EXPECT_TRUE(Frame());
    // The indicator command switches off the description node while the popup itself stays up.
    EXPECT_FALSE(main->Owner().FindDeep("m_turorialDescription")->ActiveSelf());
    // Taken before the hide, since the manager lets go of the popup at once while its node lives
    // on for the length of the clip.
    const engine::Ref<engine::SceneObject> mainNode(&main->Owner());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(manager->GetUIElement(), nullptr);
    EXPECT_TRUE(mainNode) << "it plays its hide clip first";
    // Two seconds are enough for the hide clips of both popups to finish.
    harness.RunFor(2.0f);
    EXPECT_FALSE(mainNode) << "a hidden popup goes when its hide clip ends";
    EXPECT_FALSE(two);
}

TEST_F(TutorialScriptTest, AnElementThatIsNoTutorialPopupIsRemovedAndAMissingScriptLoadsNothing) {
    // A template that builds properly but has a bare UIElement on its root, so the refusal is
    // about the type and not about a failed load.
    engine::Resources::Store().Put("UI/Fixtures/Plain.json",
                                   R"({"$type":"Template","root":{"name":"Plain","components":[{"type":"UIElement"}]}})");
    CapturedLog log;
    // Shown directly, without a script, so that there is a popup for the refused element to
    // replace.
    manager->ShowUI("Tutorial/TutorialTextPopup");
    const engine::Ref<TutorialPopup> first(manager->GetUIElement());
    ASSERT_TRUE(first);
    manager->Load("show_ui Fixtures/Plain");
    // The refused element does not hold the script up: its single command counts as finished.
    EXPECT_FALSE(Frame());
    EXPECT_EQ(manager->GetUIElement(), nullptr);
    EXPECT_TRUE(log.HasLineWith({"Fixtures/Plain", "not a tutorial popup"}));
    // Leaves time for the rejected node to be removed and for the first popup to play its hide
    // clip.
    harness.RunFor(2.0f);
    EXPECT_EQ(engine::SceneObject::Find("Plain"), nullptr);
    EXPECT_FALSE(first) << "replacing the current popup hides it";

    CapturedLog missing;
    // A missing script leaves the manager idle, so the Update within the next Frame has nothing to
    // run and answers false.
    manager->LoadTutorial("NoSuchScript");
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(Frame());
    int lines = 0;
    for (const std::string& line : missing.lines) lines += line.find("NoSuchScript") != std::string::npos ? 1 : 0;
    // Exactly one line shows that the failure is logged when loading and not again on later
    // updates.
    EXPECT_EQ(lines, 1);
}

TEST_F(TutorialScriptTest, UnloadRestoresTimeScaleOverrideAndStepByStepButOnlyWhatTheScriptChanged) {
    // The long wait at the end keeps the script running, so what follows is restored by Unload and
    // not by the script reaching its end.
    manager->Load("enable_step_by_step false\nset_time_scale 0.5\ncall set_override_reward TutorialFrenzy\nwait until 9");
    EXPECT_TRUE(Frame());
    // One more frame lets the new scale take effect before it is read.
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(Game::GetTimeScale(), 0.5f);
    EXPECT_EQ(game->GetOverrideRewardName(), "TutorialFrenzy");
    EXPECT_FALSE(manager->IsStepByStep());
    manager->Unload();
    // Reads the desired scale, which changes with the call itself, so no frame is needed after
    // Unload.
    EXPECT_FLOAT_EQ(Game::GetDesiredTimeScale(), 1.0f);
    EXPECT_EQ(game->GetOverrideRewardName(), "");
    EXPECT_TRUE(manager->IsStepByStep());
    // With nothing loaded the index is -1, whereas a freshly loaded script stands at 0.
    EXPECT_EQ(manager->GetCurrentCommand(), -1);

    // A scale set from outside the script. Were Unload to reset it to 1 regardless, the check for
    // 0.7 below would fail.
    Game::SetTimeScale(0.7f);
    manager->Load("call set_override_reward TutorialAirStrike\ncall unset_override_reward");
    // Step by step is back on, so the override can be seen for one frame before the second command
    // takes it away.
    EXPECT_TRUE(Frame());
    EXPECT_EQ(game->GetOverrideRewardName(), "TutorialAirStrike");
    EXPECT_FALSE(Frame());
    EXPECT_EQ(game->GetOverrideRewardName(), "");
    manager->Unload();
    EXPECT_FLOAT_EQ(Game::GetDesiredTimeScale(), 0.7f) << "a script that never set it leaves it alone";
    // Unload rightly kept the 0.7, so the test puts the normal scale back itself.
    Game::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace gromble::test
