// The options screen and its credits on the real game scene: both modes and the three ways out, the language,
// the volumes and their test sounds, the Facebook log-in through the stand-in, and the credits' text and roll.

#include "ui/RunMenusFixture.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/SaveMgr.h"
#include "progression/SoundMgr.h"
#include "support/StandInControl.h"
#include "ui/MenuAbout.h"
#include "ui/MenuSoundOption.h"

namespace gromble::test {
namespace {

// Ends in a slash, so a child's name is appended directly: OPTIONS + "ButtonHome" is a complete
// scene path.
constexpr const char* OPTIONS = "UI/Menus/MenuSoundOption/";

// The tests reach the options by pressing the button of the menu below, through OpenFromMainMenu
// or OpenFromRun. Both fill `options` and `pausesBefore`. They use ASSERT, which returns from the
// helper alone, so a test has to check HasFatalFailure() after the call before it uses `options`.
class OptionsMenuTest : public RunMenusTest {
protected:
    void SetUp() override {
        RunMenusTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the lines below would run on a scene that never came up.
        if (HasFatalFailure()) return;
        // The stored choice and the language in effect are two separate states, and the language
        // test compares them separately. Both start at 0 here, so what one test chose does not
        // reach the next.
        GameSave::Instance().SetLanguageSetting(0);
        Localization::Instance().SetLanguage(0);
    }

    // The main menu alone, then the options through its button.
    void OpenFromMainMenu() {
        // Without a player the options open in their main-menu mode. A run case that follows has
        // to put the hero back itself.
        GameTestPeer::SetPlayer(*game, nullptr);
        // The push is handed to PopAllMenu as its callback instead of following it as a second
        // call. The wait below then asks for both conditions, the main menu on top and no
        // transition running, before the options button is pressed.
        ui->PopAllMenu([this] { ui->PushMenu(Type::MENU_MAIN); });
        ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !ui->IsInTransition(); }));
        // Read with the lower menu already up and before the press, so a later difference of 1 is
        // the pause of the options themselves.
        pausesBefore = Game::GetPauseCount();
        ASSERT_TRUE(Press("UI/Menus/MenuMain/LeftMenu/ButtonOptions"));
        Settle();
        // The cast gives null when some other menu is on top, so the assertion below also proves
        // that the press opened the right one.
        options = dynamic_cast<MenuSoundOption*>(ui->GetTopMenu());
        ASSERT_NE(options, nullptr);
        // Drops what the opening itself logged, so a later count of sounds starts from zero.
        harness.Events().Clear();
    }
    // A run's pause menu, then the options through its button.
    void OpenFromRun() {
        Open(Type::MENU_PAUSE);
        pausesBefore = Game::GetPauseCount();
        ASSERT_TRUE(Press("UI/Menus/MenuPause/ButtonOptions"));
        Settle();
        options = dynamic_cast<MenuSoundOption*>(ui->GetTopMenu());
        ASSERT_NE(options, nullptr);
        harness.Events().Clear();
    }
    // A part that is not found counts as not active, so false stands for a missing object as well
    // as for a hidden one.
    static bool Active(const std::string& part) {
        engine::SceneObject* object = engine::SceneObject::Find(OPTIONS + part);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // What the store on disk holds for a key, read back as a new start would.
    static int Stored(const char* key) {
        SaveMgr::Instance().LoadGame();
        return SaveMgr::Instance().GetInt(key);
    }
    // True only once the main menu is on top and its transition is over. A failed press gives
    // false at once, without waiting, so one ASSERT_TRUE at the caller covers the button and the
    // way back.
    bool ConfirmQuestion() {
        if (!Press("UI/Menus/PopupDialog/ButtonYes")) return false;
        Settle();
        return FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !ui->IsInTransition(); });
    }

    // Taken anew at each opening. It points at the menu that was on top then, so a test that
    // closes the options opens them again before using it.
    MenuSoundOption* options = nullptr;
    int pausesBefore = 0;
};

// Six cases, two modes by three ways out, run one after another on the same scene. Each opens the
// options, checks the parts of its mode, changes a setting, leaves, and waits for the menu that
// should then be on top. Only home in a run has a question in between.
TEST_F(OptionsMenuTest, EachModeShowsItsPartsAndEachWayOutLeavesTheRightStack) {
    enum class Way { BACK, HOME, PLAY };
    struct Case {
        bool ingame;
        Way way;
        Type top;        // on top once every transition ended
        bool restarted;  // the run ended into the main menu
    };
    const Case cases[] = {
        {false, Way::BACK, Type::MENU_MAIN, false}, {false, Way::HOME, Type::MENU_MAIN, false},
        {false, Way::PLAY, Type::NONE, false},      {true, Way::BACK, Type::MENU_PAUSE, false},
        {true, Way::HOME, Type::MENU_MAIN, true},   {true, Way::PLAY, Type::MENU_RESUME, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ingame ? "in a run, " : "from the main menu, ") +
                     (c.way == Way::BACK ? "back" : c.way == Way::HOME ? "home" : "play"));
        if (c.ingame) {
            // The cases before took the player away, and the run's options need one. The stack is
            // emptied as well, so the pause menu does not open over the main menu.
            GameTestPeer::SetPlayer(*game, hero.get());
            ui->PopAllMenu();
            Settle();
            OpenFromRun();
        } else {
            OpenFromMainMenu();
        }
        if (HasFatalFailure()) return;
        EXPECT_EQ(options->IsIngameOptions(), c.ingame);
        // The two parts exclude each other here: the language can be chosen only from the main
        // menu, the back button shows only in a run. The credits are the exception, since they
        // show the back button in either place they can be closed from.
        EXPECT_EQ(Active("MenuOptions/m_LanguageArea"), !c.ingame);
        EXPECT_EQ(Active("m_BackButton"), c.ingame);
        EXPECT_EQ(Game::GetPauseCount(), pausesBefore + 1) << "the options hold a pause of their own";

        // A change that only a save would keep.
        GameSave::Instance().SetIsVibration(!GameSave::Instance().IsVibration());
        // Flipped and not set to a fixed value, so it is a real change whatever the last case
        // left. If it was on, it is now off, and the check after home expects a stored 0.
        const bool vibration = GameSave::Instance().IsVibration();
        switch (c.way) {
            // The key is used in both modes because m_BackButton is hidden when the options come
            // from the main menu.
            case Way::BACK: BackKey(); break;
            case Way::HOME: ASSERT_TRUE(Press(std::string(OPTIONS) + "ButtonHome")); break;
            case Way::PLAY: ASSERT_TRUE(Press(std::string(OPTIONS) + "ButtonPlay")); break;
        }
        Settle();
        if (c.restarted) {
            ASSERT_EQ(ui->GetTopMenuType(), Type::POPUP) << "home in a run asks first";
            ASSERT_TRUE(ConfirmQuestion());
        }
        // Settle alone is not relied on: the stack is compared once the transition has ended and
        // the expected menu is on top. For play from the main menu that is no menu at all,
        // Type::NONE.
        ASSERT_TRUE(FramesUntil([&] { return !ui->IsInTransition() && ui->GetTopMenuType() == c.top; }));
        EXPECT_EQ(ui->GetTopMenuType(), c.top);
        if (c.way == Way::HOME) {
            EXPECT_EQ(Stored(GameSave::KEY_IS_VIBRATION), vibration ? 1 : 0);
        }
        if (c.way == Way::BACK && c.ingame) {
            EXPECT_EQ(Game::GetPauseCount(), pausesBefore) << "back to the pause menu, whose pause stays";
        }
    }
}

// Follows two values side by side, the stored setting, which moves with each arrow, and the
// language in effect, which moves on leaving. With 1 stored, play leaves English in effect, and
// home on the next visit brings French. One more step and the back key bring German.
TEST_F(OptionsMenuTest, ArrowsWrapAndTheLanguageTakesEffectOnlyWhenTheOptionsAreLeftThroughHomeOrBack) {
    OpenFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    // The indices run from 0 to 9, so one step back from 0 gives 9 and one step forward from 9
    // gives 0. The setting is written with the step, while the menu is still open.
    options->ShowPreviousLanguage();
    EXPECT_EQ(options->IndexLanguage(), 9) << "from the first language back to the last";
    EXPECT_EQ(GameSave::Instance().LanguageSetting(), 9);
    options->ShowNextLanguage();
    EXPECT_EQ(options->IndexLanguage(), 0);
    options->ShowNextLanguage();  // French
    // The language is named in its own words although English is still in effect, as the check
    // after play shows.
    EXPECT_EQ(ShownText(std::string(OPTIONS) + "MenuOptions/m_LanguageArea/LanguageName"), "Français");

    // Left through play: stored, not applied.
    ASSERT_TRUE(Press(std::string(OPTIONS) + "ButtonPlay"));
    Settle();
    EXPECT_EQ(Localization::Instance().GetCurrentLanguage(), Language::English);
    EXPECT_EQ(GameSave::Instance().LanguageSetting(), 1);

    // The next visit opens on the stored choice and, left through home, puts it into effect even though
    // nothing was changed in this visit.
    OpenFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    // The index comes from the stored 1, not from the language in effect, which is still English
    // and would give 0.
    EXPECT_EQ(options->IndexLanguage(), 1);
    ASSERT_TRUE(Press(std::string(OPTIONS) + "ButtonHome"));
    Settle();
    EXPECT_EQ(Localization::Instance().GetCurrentLanguage(), Language::French);
    EXPECT_EQ(Stored(GameSave::KEY_LANGUAGE_SETTING), 1);

    // Back from the main-menu options applies as home does.
    OpenFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    options->ShowNextLanguage();  // German
    BackKey();
    EXPECT_EQ(Localization::Instance().GetCurrentLanguage(), Language::German);
    EXPECT_EQ(ui->GetTopMenuType(), Type::MENU_MAIN);
}

// Setting a slider's value changes volume and icon, while the end of a drag plays the test sound.
// The first half runs from the main menu, the second in a run, because the music's test tune
// depends on where the options were opened.
TEST_F(OptionsMenuTest, SlidersSetTheVolumesAndIconsAndTheirReleaseSoundsTheTests) {
    OpenFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    auto* music = engine::SceneObject::Find(std::string(OPTIONS) + "MenuOptions/musicSlider")->GetComponent<engine::Slider>();
    auto* sfx = engine::SceneObject::Find(std::string(OPTIONS) + "MenuOptions/SFXSlider")->GetComponent<engine::Slider>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
    // Gives an empty name when the image or its sprite is missing. Neither "SoundOn" nor
    // "SoundOff" is found in that, so the expectation fails instead of the test crashing.
    const auto iconSprite = [](const char* icon) {
        auto* image = engine::SceneObject::Find(std::string(OPTIONS) + "MenuOptions/" + icon)->GetComponent<engine::Image>();
        return image != nullptr && image->sprite != nullptr ? image->sprite->name : std::string();
    };
    struct Case {
        float value;
        bool on;
    };
    // 0.01 shows that a volume just above zero already counts as on. The second 0 comes down from
    // 1, so the icons also have to turn back off and not merely start that way.
    for (const Case& c : {Case{0.0f, false}, Case{0.01f, true}, Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.value);
        music->SetValue(c.value);
        sfx->SetValue(c.value);
        EXPECT_FLOAT_EQ(SoundMgr::Instance().MusicVolume(), c.value);
        EXPECT_FLOAT_EQ(SoundMgr::Instance().SFXVolume(), c.value);
        EXPECT_NE(iconSprite("MusicIcon").find(c.on ? "SoundOn" : "SoundOff"), std::string::npos);
        EXPECT_NE(iconSprite("SfxIcon").find(c.on ? "SoundOn" : "SoundOff"), std::string::npos);
    }
    sfx->SetValue(0.6f);
    music->SetValue(0.6f);
    harness.Events().Clear();
    // The event is invoked directly, with the slider's own object and value, in place of a finger
    // leaving it. The log was cleared after the last SetValue, so the counts below belong to the
    // two releases.
    sfx->onEndDrag.Invoke(sfx->Owner(), 0.6f);
    music->onEndDrag.Invoke(music->Owner(), 0.6f);
    Frames(2);
    EXPECT_EQ(CountOf(Sounds(), "sfx_soldier_shoot_1"), 1);
    EXPECT_EQ(CountOf(Sounds(), "m_lose"), 0) << "no test tune over the main menu's music";

    ui->PopAllMenu();
    Settle();
    GameTestPeer::SetPlayer(*game, hero.get());
    OpenFromRun();
    ASSERT_FALSE(HasFatalFailure());
    // Found again after the new opening, since `music` was taken from the options that have been
    // closed meanwhile.
    engine::SceneObject* runMusic = engine::SceneObject::Find(std::string(OPTIONS) + "MenuOptions/musicSlider");
    runMusic->GetComponent<engine::Slider>()->onEndDrag.Invoke(*runMusic, 0.6f);
    Frames(2);
    EXPECT_EQ(CountOf(Sounds(), "m_lose"), 1);
}

// Each case loads its script, sets the network, opens the options afresh and presses the same
// button. That button logs in or out depending on who is logged in at the time.
TEST_F(OptionsMenuTest, FacebookLogInAndOutThroughTheStandIn) {
    struct Case {
        const char* name;
        bool offline;
        const char* login;  // the scripted outcome
        bool loggedInAfter;
        bool dialog;        // a message over the options
    };
    // In order: the stand-in keeps who is logged in from case to case, so the last case logs out the user whom
    // the one before logged in.
    const Case cases[] = {
        {"offline", true, "success", false, true},  {"error", false, "error", false, true},
        {"cancelled", false, "cancel", false, false}, {"log-in", false, "success", true, false},
        {"log-out", false, "success", false, false},
    };
    // The offline case scripts a successful log-in, so its failure can come only from the network
    // being off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json script = {{"social", {{"1", {{"login", c.login}, {"loginError", "denied"},
                                                     {"userId", "100001"}, {"userName", "Sam Quickstep"},
                                                     {"accessToken", "token"}}}}}};
        ASSERT_TRUE(StandInControl::LoadScript(script));
        StandInControl::SetNetwork(!c.offline);
        Frames(4);
        OpenFromMainMenu();
        ASSERT_FALSE(HasFatalFailure());
        // The request counts as over when the loading count is back at this value.
        const int loadingBefore = ui->GetLoadingCount();
        ASSERT_TRUE(Press(std::string(OPTIONS) + "MenuOptions/m_fbButton"));
        ASSERT_TRUE(FramesUntil([&] { return ui->GetLoadingCount() == loadingBefore; }, 400));
        Frames(10);
        Settle();
        EXPECT_EQ(SkerraWrapper::Instance().IsFacebookLoggedIn(), c.loggedInAfter);
        // A cancelled log-in is neither a success nor an error: nobody is logged in and no message
        // appears.
        EXPECT_EQ(ui->GetTopMenuType() == Type::POPUP, c.dialog);
        if (!c.dialog) {
            // The label names what the next press would do, so it reads UI_FB_LOGOUT once the user
            // is logged in.
            EXPECT_EQ(ShownText(std::string(OPTIONS) + "MenuOptions/m_fbButton/fbStatus"),
                      Localization::Instance().GetString(c.loggedInAfter ? "UI_FB_LOGOUT" : "UI_FB_LOGIN"));
        }
        // Clears the message too, where there is one, so the next case starts from an empty stack.
        ui->PopAllMenu();
        Settle();
        StandInControl::SetNetwork(true);
    }
}

// Checks the text of chosen lines first, then the roll with the game's time stopped, then closing
// and reopening. The reopening has to find the same lines and a position no lower than before.
TEST_F(OptionsMenuTest, CreditsHoldFortyLinesAndRollOnRealTimeOverAStoppedGame) {
    OpenFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press(std::string(OPTIONS) + "MenuOptions/ButtonCredits"));
    ASSERT_TRUE(options->IsCreditsShown());
    EXPECT_FALSE(Active("MenuOptions"));
    EXPECT_TRUE(Active("m_BackButton"));
    auto* about = engine::SceneObject::Find(std::string(OPTIONS) + "MenuAbout")->GetComponent<MenuAbout>();
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->LineCount(), MenuAbout::LINE_COUNT);
    EXPECT_TRUE(about->IsTitleLine(1));
    EXPECT_EQ(about->Line(1)->GetText(), "Gromble\n\n");
    EXPECT_NE(about->Line(2)->GetText().find("Version"), std::string::npos);
    EXPECT_FALSE(about->IsTitleLine(3));
    EXPECT_EQ(about->Line(3)->GetText(), Localization::Instance().GetString("ABOUT_01") + "\n");
    EXPECT_TRUE(about->IsTitleLine(4)) << "the entry of 2 is a title";
    EXPECT_EQ(about->Line(4)->GetText(), Localization::Instance().GetString("ABOUT_02") + "\n");
    EXPECT_TRUE(about->IsTitleLine(5));
    EXPECT_EQ(about->Line(5)->GetText(), Localization::Instance().GetString("ABOUT_03"));
    EXPECT_FALSE(about->IsTitleLine(6));
    EXPECT_EQ(about->Line(39)->GetText(), "\n");
    const std::string build = ShownText(std::string(OPTIONS) + "MenuAbout/testAutobuild");
    EXPECT_EQ(build, MenuAbout::BuildIdentifier());
    EXPECT_EQ(build.find('@'), std::string::npos);

    // The game's time stands still; the roll follows real time: 200 units a second.
    const float scale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    // One frame passes under the stopped time before the starting position is read, so the
    // measured stretch lies wholly at scale 0.
    Frames(1);
    const float before = about->CurrentPosition().y;
    float elapsed = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Adds up what each frame really took instead of assuming a frame rate. Thirty frames of
        // 1/60 s make 0.5 s, for which the roll should have moved 100 units, give or take 1.
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    // Restored before the back key, so the rest of the test and the tests after it run on moving
    // time.
    engine::Time::SetTimeScale(scale);
    EXPECT_NEAR(about->CurrentPosition().y - before, 200.0f * elapsed, 1.0f);

    // Back closes the credits, not the menu; the roll continues from where it was.
    BackKey();
    EXPECT_FALSE(options->IsCreditsShown());
    EXPECT_TRUE(Active("MenuOptions"));
    EXPECT_FALSE(Active("m_BackButton")) << "opened from the main menu";
    EXPECT_EQ(ui->GetTopMenuType(), Type::MENU_OPTIONS);
    const float kept = about->CurrentPosition().y;
    ASSERT_TRUE(Press(std::string(OPTIONS) + "MenuOptions/ButtonCredits"));
    // At least, not exactly: the roll may already have moved on during the press. A roll begun
    // anew would stand lower than `kept`.
    EXPECT_GE(about->CurrentPosition().y, kept);
    EXPECT_EQ(about->LineCount(), MenuAbout::LINE_COUNT) << "built once";
}

}  // namespace
}  // namespace gromble::test
