// The UI manager's small rules, each as a table: the first screen by the stored consent, the text a name's key
// shows, the loading counter and its time-out, the swipe threshold and the native ad's rectangle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"
#include "progression/Localization.h"
#include "support/MenuTrace.h"
#include "ui/LoadingScreen.h"
#include "ui/UIManager.h"
#include "ui/UITouchManager.h"

namespace gromble::test {
namespace {

using MenuType = MenuScene::MenuType;

// Builds a small UI root from JSON fixtures instead of the game's scene, so a test can set the
// manager's fields and knows exactly which menus exist.
class UIRulesTest : public UITest {
protected:
    // A fixture UI root with the consent and main menus, and the fields given over the manager's.
    UIManager* MakeRoot(const nlohmann::json& fields = nlohmann::json::object()) {
        engine::ResourceStore& store = harness.Resources();
        MenuFixtures::PutScreen(store, "Fixtures/Main", "Main", {{"type", "TraceMenu"}, {"menuType", "MENU_MAIN"}}, false);
        MenuFixtures::PutScreen(store, "Fixtures/Consent", "Consent",
                                {{"type", "TraceMenu"}, {"menuType", "MENU_CONSENT"}}, false);
        // The root finds a menu's template by name, so each name listed here must match a screen
        // put into the store above.
        MenuFixtures::PutRoot(store, "Fixtures/UIRoot",
                              {{{"type", "MENU_MAIN"}, {"name", "Fixtures/Main"}},
                               {{"type", "MENU_CONSENT"}, {"name", "Fixtures/Consent"}}},
                              nlohmann::json::array(), fields);
        engine::SceneObject* root = engine::Template::Instantiate("Fixtures/UIRoot");
        // ASSERT_NE would not compile in a function that returns a value, so this check is an
        // EXPECT and the callers assert on the returned manager.
        EXPECT_NE(root, nullptr);
        // Added by hand because the swipe test reads it through its own Instance().
        root->AddComponent<UITouchManager>();
        harness.RunFrames(1);
        return UIManager::Instance();
    }
};

TEST_F(UIRulesTest, TheFirstScreenIsTheConsentMenuUntilItWasAccepted) {
    struct Case {
        const char* name;
        // What is stored before the game starts; an empty set stands for a first run.
        engine::Prefs::Values prefs;
        bool skip;
        MenuType first;
    };
    // Only the integer 1 counts as accepted. 0, 2 and the text "1" all bring the consent menu
    // back, so neither "not zero" nor a converted text is enough. With the skip switch on no menu
    // opens at all.
    const Case cases[] = {
        {"fresh install", {}, false, MenuType::MENU_CONSENT},
        {"accepted", {{"isShowedConsent", 1}}, false, MenuType::MENU_MAIN},
        {"stored as 0", {{"isShowedConsent", 0}}, false, MenuType::MENU_CONSENT},
        {"stored as 2", {{"isShowedConsent", 2}}, false, MenuType::MENU_CONSENT},
        {"stored as a text", {{"isShowedConsent", std::string("1")}}, false, MenuType::MENU_CONSENT},
        {"skip switch on", {{"isShowedConsent", 1}}, true, MenuType::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so each starts from a reset engine. The prefs are
        // seeded after the reset and before the root is built, so that both the new manager and
        // StartGame find them.
        engine::Engine::Instance().ResetForTests();
        harness.SeedPrefs(c.prefs);
        UIManager* ui = MakeRoot({{"IsSkipMainMenu", c.skip}});
        ASSERT_NE(ui, nullptr);
        ui->StartGame();
        ASSERT_TRUE(harness.RunUntil([ui] { return !ui->IsInTransition(); }, 60));
        EXPECT_EQ(ui->GetTopMenuType(), c.first);
    }
}

TEST_F(UIRulesTest, ATextNamedWithTheMarkerShowsItsKeysTextInTheLanguage) {
    // UI_GONE's value is two characters, a backslash and a zero, not a NUL. UI_MISSING is left out
    // on purpose.
    harness.Resources().Put("Localizations/English.txt",
                            "UI_PLAY=Play\nUI_A_UI_B=Both\nTITLE_UI_BEST=Best\nUI_BLANK=\nUI_GONE=\\0\n");
    // Starts from a new instance once the pack is in the store, so a language set earlier does not
    // answer for this one. The last line of the test destroys it again for the tests that follow.
    Localization::Destroy();
    Localization::Instance().SetLanguage(Language::English);
    struct Case {
        const char* name;
        const char* shown;  // what the text shows afterwards
        bool enabled;
    };
    // A name is turned into a key by replacing txt_loc_ with UI_ and raising the rest to upper
    // case: txt_loc_a_txt_loc_b asks for UI_A_UI_B and shows Both. Labels whose text must not
    // change keep "before".
    const Case cases[] = {
        {"txt_loc_play", "Play", true},
        {"title_txt_loc_best", "Best", true},        // the marker anywhere in the name
        {"txt_loc_a_txt_loc_b", "Both", true},       // every marker replaced
        {"txt_loc_missing", "UI_MISSING", true},     // a key the pack lacks shows itself
        {"txt_loc_blank", "before", true},           // an empty text keeps what was shown, with a warning
        {"txt_loc_gone", "", false},                 // "\0": empty and switched off
        {"Txt_Loc_play", "before", true},            // the marker is matched as written
        {"score", "before", true},                   // no marker: left alone
    };
    engine::SceneObject* root = engine::SceneObject::Create("Labels");
    auto* element = root->AddComponent<UIElement>();
    for (const Case& c : cases) {
        engine::SceneObject* label = engine::SceneObject::Create(c.name, root);
        label->AddComponent<engine::Text>()->SetText("before");
        label->SetActive(false);  // hidden texts too
    }
    std::vector<std::string> warnings;
    // The sink writes into the local vector, so the previous one has to be put back before the
    // vector goes out of scope.
    const auto previous = engine::Log::SetCaptureSink([&](engine::Log::Level level, std::string_view line) {
        if (level != engine::Log::Level::INFO) warnings.emplace_back(line);
    });
    element->UpdateLocalization();
    engine::Log::SetCaptureSink(previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* text = root->FindChild(c.name)->GetComponent<engine::Text>();
        EXPECT_EQ(text->GetText(), c.shown);
        EXPECT_EQ(text->IsEnabled(), c.enabled);
    }
    // Exactly one warning: the blank text is reported, while the missing key, which shows itself,
    // is not.
    EXPECT_EQ(warnings, std::vector<std::string>{"Localization : Can't find text key UI_BLANK"});
    Localization::Destroy();
}

TEST_F(UIRulesTest, TheLoadingScreenShowsExactlyWhileWaitsAreCounted) {
    UIManager* ui = MakeRoot();
    ASSERT_NE(ui, nullptr);
    const LoadingScreen* screen = engine::SceneObject::Find("UI/LoadingScreen")->GetComponent<LoadingScreen>();
    using Step = void (UIManager::*)();
    // The steps are pointers to member functions, so a case can spell out its calls in order as
    // data.
    const Step show = &UIManager::ShowLoading, hide = &UIManager::HideLoading;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int count;
    };
    // The count stops at zero: hide, show, hide, hide runs 0, 1, 0, 0. After two ends too many,
    // one show therefore gives 1 and not -1, and the screen comes up.
    const Case cases[] = {
        {"one wait", {show}, 1},
        {"two waits, one over", {show, show, hide}, 1},
        {"all over", {show, show, hide, hide}, 0},
        {"more ends than waits", {hide, show, hide, hide}, 0},
        {"a wait after too many ends", {hide, hide, show}, 1},
    };
    // All cases share one manager, and the first leaves a wait open, so the count is drained
    // before each case's steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (ui->GetLoadingCount() > 0) ui->HideLoading();
        for (Step step : c.steps) (ui->*step)();
        EXPECT_EQ(ui->GetLoadingCount(), c.count);
        EXPECT_EQ(screen->IsShown(), c.count > 0);
    }
}

TEST_F(UIRulesTest, ALoadingScreenLeftUpGoesAfterItsLimit) {
    UIManager* ui = MakeRoot({{"loadingTimeLimit", 2.0f}});
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> warnings;
    const auto previous = engine::Log::SetCaptureSink([&](engine::Log::Level level, std::string_view line) {
        if (level != engine::Log::Level::INFO) warnings.emplace_back(line);
    });
    ui->ShowLoading();
    ui->ShowLoading();
    // Just short of the limit of 2 seconds, so both waits still count.
    harness.RunFor(1.9f);
    EXPECT_EQ(ui->GetLoadingCount(), 2);
    // Each new wait does not restart the limit: it counts from when the screen came up.
    ui->ShowLoading();
    // 1.9 + 0.2 = 2.1 seconds since the first wait, past the limit. Had the third wait restarted
    // it, only 0.2 seconds would have gone by and the count would be 3.
    harness.RunFor(0.2f);
    engine::Log::SetCaptureSink(previous);
    EXPECT_EQ(ui->GetLoadingCount(), 0);
    EXPECT_FALSE(engine::SceneObject::Find("UI/LoadingScreen")->ActiveSelf());
    // One warning for the whole time-out, though three waits were dropped by it.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("loading screen"), std::string::npos);
    ui->HideLoading();
    EXPECT_EQ(ui->GetLoadingCount(), 0) << "the late end of a wait changes nothing";
}

TEST_F(UIRulesTest, ASwipeIsMoreThanFiftyPixelsSideways) {
    ASSERT_NE(MakeRoot(), nullptr);
    const UITouchManager* swipes = UITouchManager::Instance();
    ASSERT_NE(swipes, nullptr);
    using State = UITouchManager::State;
    // The threshold itself is no swipe: 50 gives NONE and 51 gives SWIPE_RIGHT, and likewise to
    // the left.
    const std::pair<float, State> cases[] = {
        {-51.0f, State::SWIPE_LEFT}, {-50.0f, State::NONE}, {0.0f, State::NONE},
        {50.0f, State::NONE},        {51.0f, State::SWIPE_RIGHT},
    };
    for (const auto& [dx, state] : cases) {
        SCOPED_TRACE(dx);
        Touch(engine::TouchPhase::BEGAN, {600, 300});
        // The finger also moves 120 pixels in y in every case. That is well over the threshold,
        // yet dx 0 must still give NONE, so y does not count.
        Touch(engine::TouchPhase::MOVED, {600 + dx / 2, 420});
        harness.RunFrames(2);
        EXPECT_EQ(swipes->GetState(), State::NONE) << "nothing before the touch ends";
        Touch(engine::TouchPhase::ENDED, {600 + dx, 420});
        // Exactly one frame: the state is gone in the next, so a longer run here would miss it.
        harness.RunFrames(1);
        EXPECT_EQ(swipes->GetState(), state);
        harness.RunFrames(1);
        EXPECT_EQ(swipes->GetState(), State::NONE) << "a swipe lasts its frame";
    }
}

TEST_F(UIRulesTest, TheNativeAdsBoxIsHandedOverFromTheTopOfTheScreen) {
    struct Case {
        engine::Vector3 lowerLeft, upperRight;
        float screenHeight;
        engine::Rect rect;
    };
    // The corners count y from the bottom and the rect from the top, so y is the screen height
    // minus the upper corner: 720 - 150 = 570. Width and height are plain differences, 400 - 100 =
    // 300 and 150 - 50 = 100. A box touching the top edge gets y 0.
    const Case cases[] = {
        {{100, 50, 0}, {400, 150, 0}, 720, {100, 570, 300, 100}},
        {{0, 0, 0}, {1280, 720, 0}, 720, {0, 0, 1280, 720}},
        {{0, 620, 0}, {320, 720, 0}, 720, {0, 0, 320, 100}},
    };
    for (const Case& c : cases) {
        // A static function of its three arguments, so no UI root is built. The values are whole
        // numbers that floats hold exactly, which allows plain equality.
        const engine::Rect rect = UIManager::NativeAdsRect(c.lowerLeft, c.upperRight, c.screenHeight);
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
        EXPECT_EQ(rect.width, c.rect.width);
        EXPECT_EQ(rect.height, c.rect.height);
    }
}

}  // namespace
}  // namespace gromble::test
