// The splash screen's bar and the story screen's panels, driven frame by frame on their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/SplashScreen.h"
#include "core/StoryScreen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/Language.h"
#include "progression/Localization.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

// Largest bar movement the splash test accepts in one frame: a sixtieth, about 0.0167, so an empty
// bar needs 60 frames to fill. The frame counts below rest on the harness advancing by this same
// step.
constexpr float FRAME = 1.0f / 60.0f;

class SplashScreenTest : public CoreFixture {
protected:
    void SetUp() override { harness.UseResourceFolder(GROMBLE_DATA_DIR); }
    // A fresh splash screen from the game's own template.
    void Make() {
        // ASSERT macros can only return from a void function, so Make hands its results over
        // through the members. Each call replaces all four pointers, which belong to the object
        // made here and are of no use once it is destroyed.
        engine::SceneObject* made = engine::Template::Instantiate("UI/SplashScreen");
        ASSERT_NE(made, nullptr);
        splash = made->GetComponent<SplashScreen>();
        ASSERT_NE(splash, nullptr);
        bar = made->FindChild("LoadingBar")->GetComponent<engine::Image>();
        text = made->FindChild("Percentage")->GetComponent<engine::Text>();
        indicator = made->FindChild("LoadingIndicator");
    }

    SplashScreen* splash = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* text = nullptr;
    engine::SceneObject* indicator = nullptr;
};

TEST_F(SplashScreenTest, TheBarEasesTowardsTheProgressAtMostOneBarASecondAndNeverBack) {
    struct Phase {
        float progress;
        int frames;
    };
    struct Case {
        const char* name;
        std::vector<Phase> phases;
        float fill;  // at the end
        const char* shown;
        // Counted from 1 within the last phase alone. From 0.2 to 1.0 is 0.8 of a bar, 0.8 * 60 =
        // 48 frames; the first phase's 20 frames leave room for the 12 that 0.2 needs. In the
        // lowering case the fill stays at 0.5 and never equals 0.3, so there is nothing to count.
        int framesToReachLast;  // frames of the last phase until the bar is there; -1: not checked
    };
    const Case cases[] = {
        {"a jump to the end takes a second", {{1.0f, 61}}, 1.0f, "100%", 60},
        {"from 0.2 to the end takes 0.8 s", {{0.2f, 20}, {1.0f, 50}}, 1.0f, "100%", 48},
        {"a lower value leaves the bar where it is", {{0.5f, 40}, {0.3f, 10}}, 0.5f, "50%", -1},
        {"steps smaller than a frame's worth are followed at once",
         {{0.005f, 1}, {0.01f, 1}, {0.015f, 1}, {0.02f, 1}},
         0.02f,
         "2%",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        EXPECT_FALSE(indicator->ActiveSelf()) << "the indicator waits for the bar to move";
        EXPECT_EQ(text->GetText(), "0%");
        float before = 0.0f;
        int reached = -1;
        for (const Phase& phase : c.phases) {
            splash->SetLoadingPercentage(phase.progress);
            // Starting again for each phase leaves the last phase's count behind when the loop
            // ends, while before carries on across phases so that a drop between two of them is
            // caught too.
            reached = -1;
            for (int f = 1; f <= phase.frames; ++f) {
                harness.RunFrames(1);
                const float fill = splash->GetCurrentFillPercent();
                EXPECT_GE(fill, before) << "the bar went back";
                // The small factor leaves room for float rounding in the subtraction of two fills.
                EXPECT_LE(fill - before, FRAME * 1.0001f) << "faster than a bar a second";
                // Exact equality is meant: the bar has to land on the requested value, not merely
                // come close. Only the first such frame is kept.
                if (reached < 0 && fill == phase.progress) reached = f;
                before = fill;
            }
        }
        EXPECT_FLOAT_EQ(splash->GetCurrentFillPercent(), c.fill);
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.fill);
        EXPECT_EQ(text->GetText(), c.shown);
        if (c.framesToReachLast >= 0) {
            EXPECT_NEAR(reached, c.framesToReachLast, 1);
        }
        // The indicator rides the bar's end.
        EXPECT_TRUE(indicator->ActiveSelf());
        // The bar is 584 units wide around a centre of zero, so its end runs from -292 when empty
        // to 292 when full. A fill of 0.5 puts the indicator at 0, and 0.02 at -280.32.
        EXPECT_NEAR(indicator->GetRectTransform()->anchoredPosition.x, c.fill * 584.0f - 292.0f, 0.01f);
        EXPECT_FLOAT_EQ(indicator->GetRectTransform()->anchoredPosition.y, -150.0f);
        splash->Owner().Destroy();
        harness.RunFrames(1);
    }
}

// Rounding up means 0% is shown only for an empty bar: 0.0001 gives 0.01 and so 1%. At the other
// end 0.999 gives 99.9 and already reads 100%.
TEST_F(SplashScreenTest, ThePercentageIsTheFillRoundedUpInSinglePrecision) {
    struct Case {
        float fill;
        const char* shown;
    };
    // 0.2 makes 20 in single precision but a hair over 20 in double, which would round up to 21.
    const Case cases[] = {{0.0f, "0%"}, {0.0001f, "1%"}, {0.2f, "20%"}, {0.201f, "21%"}, {0.999f, "100%"},
                          {1.0f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(SplashScreen::PercentageText(c.fill), c.shown) << c.fill;
}

// Runs the story's routines as the boot loader does: nested in a behaviour's routine.
class Driver : public engine::Behaviour {};

// Three panels with different waits, 60, 30 and 120 frames, so a wait taken from the wrong panel
// shows up in the counts. Panels and captions start inactive, and the background starts as a
// colour other than black so that its darkening can be seen.
constexpr const char* STORY_FIXTURE = R"({ "$type": "Template", "root": { "name": "Story",
  "components": [ {"type": "StoryScreen", "background": "Back", "storyFrames": [
      {"infoText": "Caption1", "mainFrame": "Panel1", "subFrames": ["Panel1/Picture"], "timeSkip": 1},
      {"infoText": "Caption2", "mainFrame": "Panel2", "subFrames": ["Panel2/Picture"], "timeSkip": 0.5},
      {"infoText": "Caption3", "mainFrame": "Panel3", "subFrames": ["Panel3/Picture"], "timeSkip": 2} ]} ],
  "children": [
    {"name": "Back", "components": [ {"type": "Image", "color": "#4080c0"} ]},
    {"name": "Panel1", "active": false, "components": [ {"type": "Image"} ],
     "children": [ {"name": "Picture", "components": [ {"type": "Image"} ]} ]},
    {"name": "Panel2", "active": false, "components": [ {"type": "Image"} ],
     "children": [ {"name": "Picture", "components": [ {"type": "Image"} ]} ]},
    {"name": "Panel3", "active": false, "components": [ {"type": "Image"} ],
     "children": [ {"name": "Picture", "components": [ {"type": "Image"} ]} ]},
    {"name": "Caption1", "active": false, "components": [ {"type": "Text", "text": "one"} ]},
    {"name": "Caption2", "active": false, "components": [ {"type": "Text", "text": "two"} ]},
    {"name": "Caption3", "active": false, "components": [ {"type": "Text", "text": "three"} ]} ] } })";

class StoryScreenTest : public CoreFixture {
protected:
    void SetUp() override {
        harness.UseResourceFolder(GROMBLE_DATA_DIR);
        // The fixture has to be stored before it is instantiated; it is stored with the .json
        // ending and asked for without it.
        ASSERT_TRUE(harness.Resources().Put("UI/StoryFixture.json", STORY_FIXTURE));
        root = engine::Template::Instantiate("UI/StoryFixture");
        ASSERT_NE(root, nullptr);
        story = root->GetComponent<StoryScreen>();
        ASSERT_NE(story, nullptr);
        ASSERT_EQ(story->GetStoryFrames().size(), 3u);
        driver = engine::SceneObject::Create("Driver")->AddComponent<Driver>();
        // A paused game does not hold the story up: its fades and waits are on real time.
        engine::Time::SetTimeScale(0.0f);
    }
    engine::Image* Main(int panel) const { return story->GetStoryFrames()[panel].mainFrame.Get(); }
    engine::Image* Sub(int panel) const { return story->GetStoryFrames()[panel].subFrames[0].Get(); }
    engine::Text* Caption(int panel) const { return story->GetStoryFrames()[panel].infoText.Get(); }
    // Tells only whether the panel is active, not whether it can be seen: a panel at the very
    // start of its fade already counts, so the tests check alpha separately.
    bool Shown(int panel) const { return Main(panel)->Owner().ActiveInHierarchy(); }
    // Frames until the predicate holds, counted from now.
    int FramesUntil(const std::function<bool()>& predicate, int most = 400) {
        for (int f = 0; f < most; ++f) {
            if (predicate()) return f;
            harness.RunFrames(1);
        }
        return -1;
    }

    engine::SceneObject* root = nullptr;
    StoryScreen* story = nullptr;
    Driver* driver = nullptr;
};

TEST_F(StoryScreenTest, PanelsComeInTurnATapCompletesOneAndEarlierPanelsStay) {
    const engine::RoutineHandle run = driver->StartRoutine(story->Run());

    // The background darkens (colour, not alpha) for half a second before the first panel.
    const int firstPanel = FramesUntil([&] { return Shown(0); });
    EXPECT_NEAR(firstPanel, 30, 1);
    EXPECT_EQ(story->GetBackground()->color, engine::Color::Black());
    EXPECT_FALSE(Shown(1));
    EXPECT_LT(Main(0)->color.a, 0.05f) << "a panel comes in from nothing";

    // Untouched, the first panel stays its timeSkip; then its caption goes and the next comes a frame later.
    const int secondPanel = FramesUntil([&] { return Shown(1); });
    // A timeSkip of 1 is 60 frames, plus the one frame between panels.
    EXPECT_NEAR(secondPanel, 60 + 1, 1);
    EXPECT_FLOAT_EQ(Main(0)->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Sub(0)->color.a, 1.0f);
    EXPECT_LT(Main(1)->color.a, 0.1f);

    // A tap shows the whole second panel at once, long before its timeSkip, and moves on one frame later.
    harness.RunFrames(3);
    EXPECT_LT(Main(1)->color.a, 1.0f);
    harness.Tap();
    // Stops on the very frame the panel completes, since the next checks depend on it: the third
    // panel is still hidden now and shown one frame later.
    const int completed = FramesUntil([&] { return Main(1)->color.a == 1.0f; }, 10);
    ASSERT_GE(completed, 0);
    EXPECT_EQ(Sub(1)->color.a, 1.0f);
    EXPECT_EQ(Caption(1)->color.a, 1.0f);
    EXPECT_FALSE(Shown(2));
    harness.RunFrames(1);
    EXPECT_TRUE(Shown(2));

    // The panels build up: the first two stay whole while their captions are gone.
    harness.RunFrames(40);
    for (int panel : {0, 1}) {
        EXPECT_TRUE(Shown(panel));
        EXPECT_FLOAT_EQ(Main(panel)->color.a, 1.0f) << panel;
        EXPECT_FLOAT_EQ(Sub(panel)->color.a, 1.0f) << panel;
        EXPECT_EQ(Caption(panel)->color.a, 0.0f) << panel;
    }
    EXPECT_FLOAT_EQ(Caption(2)->color.a, 1.0f);

    // The last panel stays its two seconds, and the story's routine ends.
    EXPECT_NEAR(FramesUntil([&] { return !driver->IsRoutineRunning(run); }), 120 - 40 + 1, 2);
}

TEST_F(StoryScreenTest, TheEndFadesEveryPanelThenTheBackground) {
    const engine::RoutineHandle run = driver->StartRoutine(story->Run());
    // Tapped through.
    for (int f = 0; f < 400 && driver->IsRoutineRunning(run); ++f) {
        if (f % 4 == 0) harness.Tap();
        harness.RunFrames(1);
    }
    // The fade-out works on the same images as Run, so it is started only once Run has ended.
    ASSERT_FALSE(driver->IsRoutineRunning(run));
    const engine::RoutineHandle end = driver->StartRoutine(story->FadingOut());

    // Half a second covers the panels' fade. The background then takes about 30 frames more, so
    // the whole ending lasts about 60; fading everything together would fail the alpha check on
    // the background.
    harness.RunFrames(30);
    for (int panel = 0; panel < 3; ++panel) {
        EXPECT_EQ(Main(panel)->color.a, 0.0f) << panel;
        EXPECT_EQ(Sub(panel)->color.a, 0.0f) << panel;
    }
    EXPECT_GT(story->GetBackground()->color.a, 0.9f) << "the background goes last";
    EXPECT_NEAR(FramesUntil([&] { return !driver->IsRoutineRunning(end); }), 30, 2);
    EXPECT_EQ(story->GetBackground()->color.a, 0.0f);
}

TEST_F(StoryScreenTest, EveryCaptionOfTheGamesStoryFitsOnOneLineInEveryLanguage) {
    // This is the game's own story template with its four captions, not the three-panel fixture
    // that SetUp made.
    engine::SceneObject* game = engine::Template::Instantiate("UI/StoryScreen");
    ASSERT_NE(game, nullptr);
    const auto& frames = game->GetComponent<StoryScreen>()->GetStoryFrames();
    ASSERT_EQ(frames.size(), 4u);
    for (int32_t i = 0; i < languages::COUNT; ++i) {
        const Language language = static_cast<Language>(i);
        Localization::Instance().SetLanguage(language);
        for (const StoryFrameInfo& frame : frames) {
            engine::Text* caption = frame.infoText.Get();
            ASSERT_NE(caption, nullptr);
            // Localization and the caption must both be on the language under test before the
            // layout is measured. The text is looked up by a key built from the name of the
            // caption's object.
            caption->language = std::string(languages::Name(language));
            caption->SetText(Localization::Instance().GetString(game->GetComponent<UIElement>()->LocalizationKey(
                caption->Owner().Name())));
            // Layout yields one entry per line, so a size of 1 means the text did not wrap.
            EXPECT_EQ(caption->Layout().size(), 1u) << caption->language << ": " << caption->ShownText();
        }
    }
    // The loop leaves the singleton on the last language; destroying it keeps that from reaching
    // later tests.
    Localization::Destroy();
}

}  // namespace
}  // namespace gromble::test
