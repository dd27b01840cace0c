/*
 * Checks that scripts and synthesized gestures reach a behaviour as touches, back key presses and
 * axis values in the right frames. A test of the InputTest fixture starts a script or a gesture,
 * runs headless frames and then reads either Input itself or what the Recorder gathered in its
 * Update. Unless a test changes the frame time, a frame lasts 1/60 s, so a script time of 0.1 s
 * falls on frame 6. The parser test stands apart and needs no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "ServiceFixtures.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"
#include "support/HeadlessHarness.h"

using namespace engine;
using gromble::test::CapturedLog;
using gromble::test::HeadlessHarness;
using ::testing::ElementsAre;

namespace {

// One touch record and the frame that saw it; a finger that stays down gives one of these per
// frame.
struct Sample {
    int frame;
    Touch touch;
};

// Keeps every touch and key the frames saw.
class Recorder : public Behaviour {
public:
    std::vector<Sample> touches;
    std::vector<int> backFrames;
    // Copies the touches, since Input's list describes the current frame alone.
    void Update() override {
        for (const Touch& t : Input::Touches()) touches.push_back({Time::FrameCount(), t});
        if (Input::GetBackKeyDown()) backFrames.push_back(Time::FrameCount());
    }
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> phases;
        for (const auto& s : touches) phases.push_back(s.touch.phase);
        return phases;
    }
};

// A function that returns a value cannot use ASSERT, so a parse error is recorded as a failure and
// an empty script is returned, which keeps the caller from reading an empty optional.
InputScript MustParse(std::string_view text) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script ? *script : InputScript{};
}

// Members are built in the order declared, so the harness is up before the recorder's scene object
// is created.
struct InputTest : ::testing::Test {
    HeadlessHarness harness;
    Recorder* recorder = SceneObject::Create("Recorder")->AddComponent<Recorder>();
};

}  // namespace

TEST(InputScriptParse, ReadsEveryCommandAndNamesTheBadLine) {
    InputScript script = MustParse(
        "# a session\n"
        "0.5 swipe down\r\n"
        "\n"
        "0.25 tap\n"
        "1 drag up\n"
        "2 back\n"
        "3 press UI/Main Menu/Play  \n"
        "4 quit\n"
        "5 axis -1 0.25\n");
    const auto& e = script.Events();
    // Of the nine lines the comment and the blank one give no event, which leaves seven.
    ASSERT_EQ(e.size(), 7u);
    // The tap at 0.25 s is written after the swipe at 0.5 s, yet comes first.
    EXPECT_EQ(e[0].command, InputScript::Command::TAP) << "events play in time order";
    EXPECT_EQ(e[1].command, InputScript::Command::SWIPE);
    EXPECT_EQ(e[1].direction, TouchSynthesizer::Direction::DOWN);
    EXPECT_EQ(e[2].direction, TouchSynthesizer::Direction::UP);
    // The path is the rest of the line, so it may hold spaces; the blanks at its end are dropped.
    EXPECT_EQ(e[4].path, "UI/Main Menu/Play");
    EXPECT_DOUBLE_EQ(e[5].seconds, 4.0);
    EXPECT_EQ(e[6].command, InputScript::Command::AXIS);
    EXPECT_EQ(std::pair(e[6].axisX, e[6].axisY), std::pair(-1.0f, 0.25f));

    // Each pair is a bad script and a piece of the message it must give. Lines are counted from 1.
    // Times and axis values must be plain finite decimals, so hex, infinity, NaN and a comma as
    // decimal point are refused.
    const std::pair<const char*, const char*> bad[] = {
        {"abc tap", "line 1"},           {"1 tap\n1 jump", "line 2: unknown command"},
        {"1 swipe sideways", "direction"}, {"1 drag left", "up or down"},
        {"1 press", "path"},             {"-1 tap", "not a time"},
        {"2", "command must follow"},
        {"inf tap", "not a time"},       {"nan tap", "not a time"},
        {"1e999 tap", "not a time"},     {"0x10 tap", "not a time"},
        {"1 tap now", "line 1: \"now\" after tap is one word too many"},
        {"1 swipe up left", "\"left\" after swipe"},
        {"1 drag down twice", "\"twice\" after drag"},
        {"0.5 tap\n1 back home", "line 2: \"home\" after back"},
        {"1 quit now", "\"now\" after quit"},
        {"1 axis 1", "axis needs two numbers from -1 to 1"},
        {"1 axis", "axis needs two numbers"},       {"1 axis 1.5 0", "axis needs two numbers"},
        {"1 axis 0 -2", "axis needs two numbers"},  {"1 axis nan 0", "axis needs two numbers"},
        {"1 axis 0,5 0", "axis needs two numbers"}, {"1 axis 0 0 0", "\"0\" after axis is one word too many"},
    };
    for (const auto& [text, why] : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error).has_value()) << text;
        EXPECT_THAT(error, ::testing::HasSubstr(why)) << text;
    }
}

TEST_F(InputTest, ScriptedTapAndSwipeArriveAsTouchRecordsAtTheirTimes) {
    InputScript::Play(MustParse("0.1 tap\n0.2 swipe down\n"));
    harness.RunFor(0.5f);
    // Two records for the tap, down and up, and seven for the swipe.
    ASSERT_EQ(recorder->touches.size(), 9u);
    EXPECT_EQ(recorder->touches[0].frame, 6) << "0.1 s is the sixth frame";
    EXPECT_THAT(recorder->Phases(), ElementsAre(TouchPhase::BEGAN, TouchPhase::ENDED, TouchPhase::BEGAN,
                                                TouchPhase::MOVED, TouchPhase::MOVED, TouchPhase::MOVED,
                                                TouchPhase::MOVED, TouchPhase::MOVED, TouchPhase::ENDED));
    // The swipe starts at 0.2 s, frame 12, and its finger lifts 0.1 s later, in frame 18: down,
    // five moves and up.
    EXPECT_EQ(recorder->touches[2].frame, 12);
    const Touch& began = recorder->touches[2].touch;
    const Touch& ended = recorder->touches[8].touch;
    // Dots per inch over 2.54 gives pixels per centimetre, about 126 at 320 dpi.
    const float cm = Screen::Dpi() / 2.54f;
    // Screen y grows upwards, so a downward swipe begins at the larger y.
    EXPECT_NEAR(began.position.y - ended.position.y, 3.0f * cm, 0.01f) << "a swipe travels 3 cm, downwards";
    EXPECT_FLOAT_EQ(began.position.x, ended.position.x);
    // The 0.1 s hold six frames, so each one moves the finger 3 / 6 = 0.5 cm.
    EXPECT_NEAR(recorder->touches[3].touch.deltaPosition.y, -0.5f * cm, 0.01f) << "evenly: 3 cm in 0.1 s";
    EXPECT_NEAR(began.timestamp, 12 / 60.0, 1e-6) << "stamped with the real time of its frame";
    EXPECT_NEAR(ended.timestamp - began.timestamp, 0.1, 1e-6);
}

// A stroke is timed in real time: at any frame rate a swipe lasts 0.1 s and a drag its seconds, the finger
// lifting in the first frame their time is up, and the distances are the same centimetres.
TEST_F(InputTest, StrokesLastTheirRealTimeAtAnyFrameRate) {
    struct Case {
        float frameTime;
        bool swipe;
        double seconds;  // the stroke's time
        float cm;        // and its travel
        int records;     // down, the moves, up
    };
    // The records are the frames needed to cover the stroke's time, rounded up, plus one for the
    // touch down. A swipe at 144 fps takes 0.1 * 144 = 14.4, so 15 frames and 16 records; at 8 fps
    // a single frame of 0.125 s covers it, which leaves down and up.
    const Case cases[] = {
        {1.0f / 60.0f, true, 0.1, 3.0f, 7},   {1.0f / 144.0f, true, 0.1, 3.0f, 16},
        {1.0f / 30.0f, true, 0.1, 3.0f, 4},   {1.0f / 8.0f, true, 0.1, 3.0f, 2},
        {1.0f / 60.0f, false, 0.25, 2.0f, 16}, {1.0f / 144.0f, false, 0.25, 2.0f, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.swipe ? "swipe" : "drag") << " at " << 1.0f / c.frameTime << " fps");
        ASSERT_TRUE(harness.Backend().SetFrameTime(c.frameTime));
        // The recorder is shared by all the cases, so the strokes before this one must be dropped.
        recorder->touches.clear();
        if (c.swipe) {
            harness.Swipe(TouchSynthesizer::Direction::RIGHT);
        } else {
            harness.DashDrag(TouchSynthesizer::Direction::UP, static_cast<float>(c.seconds));
        }
        // The bound of 200 frames is ample, as the longest stroke here takes 37.
        harness.RunUntil([&] { return !harness.GesturesPlaying(); }, 200);
        // An assertion, because front() and back() below need a record to read.
        ASSERT_EQ(recorder->touches.size(), static_cast<std::size_t>(c.records));
        const Touch& began = recorder->touches.front().touch;
        const Touch& ended = recorder->touches.back().touch;
        EXPECT_EQ(began.phase, TouchPhase::BEGAN);
        EXPECT_EQ(ended.phase, TouchPhase::ENDED);
        const double lasted = ended.timestamp - began.timestamp;
        // The finger lifts in the first frame at or after the stroke's time, so it may be late by
        // less than one frame: at 8 fps a swipe lasts 0.125 s instead of 0.1. The small allowance
        // absorbs rounding.
        EXPECT_GE(lasted + 1e-6, c.seconds);
        EXPECT_LT(lasted, c.seconds + c.frameTime);
        const float cm = Screen::Dpi() / 2.54f;
        const float travel = (ended.position - began.position).Length() / cm;
        // A late lift does not lengthen the stroke; even at 8 fps it ends at exactly its distance.
        EXPECT_NEAR(travel, c.cm, 0.01f);
        // Every move lies on the line, where the time has the finger.
        for (std::size_t i = 1; i + 1 < recorder->touches.size(); ++i) {
            const Touch& t = recorder->touches[i].touch;
            EXPECT_EQ(t.phase, TouchPhase::MOVED);
            // The share of the stroke's time gone by: two frames into a swipe at 60 fps it is (2 /
            // 60) / 0.1 = 1/3, so the finger should be 1 cm from its start.
            const double share = (t.timestamp - began.timestamp) / c.seconds;
            EXPECT_NEAR((t.position - began.position).Length() / cm, c.cm * share, 0.01f);
        }
    }
}

TEST_F(InputTest, StrokesMeasureCentimetresWithTheDensityTheyAreGiven) {
    // Returns the length of one downward swipe in pixels, the first y less the last, which is
    // positive because y grows upwards.
    const auto swipeLengthInPixels = [&] {
        recorder->touches.clear();
        harness.Swipe(TouchSynthesizer::Direction::DOWN);
        harness.RunUntil([&] { return !harness.GesturesPlaying(); }, 60);
        return recorder->touches.front().touch.position.y - recorder->touches.back().touch.position.y;
    };
    TouchSynthesizer& strokes = TouchSynthesizer::Instance();
    // 3 cm at 320 dpi is 3 * 320 / 2.54, about 378 pixels.
    EXPECT_NEAR(swipeLengthInPixels(), 3.0f * 320.0f / 2.54f, 0.01f) << "the screen's own dpi";
    strokes.SetDotsPerCentimeter(100.0f);
    EXPECT_NEAR(swipeLengthInPixels(), 300.0f, 0.01f) << "the density the game measures with";
    // Zero withdraws the given density, so the screen's dpi counts again; without this the next
    // swipe would still measure 300 pixels.
    strokes.SetDotsPerCentimeter(0.0f);
    Screen::SetDpi(0.0f);
    EXPECT_NEAR(swipeLengthInPixels(), 3.0f * TouchSynthesizer::FALLBACK_DPI / 2.54f, 0.01f)
        << "a screen that reports no density still gets a swipe, not a tap of no length";
}

TEST_F(InputTest, WithMultiTouchOffAFrameHoldsOnlyTheFirstTouch) {
    // Runs one frame with a source that adds two fingers, then removes the source so that a second
    // call does not add four. The count read afterwards is still that frame's.
    const auto twoFingers = [] {
        const int id = Input::AddSource([] {
            Touch first;
            first.fingerId = 0;
            Input::AddTouch(first);
            Touch second;
            second.fingerId = 1;
            Input::AddTouch(second);
        });
        Engine::Instance().RunFrame();
        Input::RemoveSource(id);
        return Input::TouchCount();
    };
    EXPECT_EQ(twoFingers(), 2);
    Input::SetMultiTouchEnabled(false);
    EXPECT_EQ(twoFingers(), 1);
    // The finger kept is the one added first.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, BackPressAndQuitFromTheScript) {
    CapturedLog log;
    std::vector<std::string> pressed;
    // At 60 frames a second these fall on frames 3, 6 and 12.
    InputScript::Play(MustParse("0.05 back\n0.1 press UI/Shop/Buy\n0.2 quit\n"));
    // One frame more than the back key needs, to show that it is not still reported down in frame
    // 4.
    harness.RunFrames(4);
    EXPECT_THAT(recorder->backFrames, ElementsAre(3)) << "down in one frame only";
    // Now at frame 7, past the scripted press in frame 6. No handler is set yet, so the press ends
    // up in the log.
    harness.RunFrames(3);
    EXPECT_TRUE(log.HasLineWith({"UI/Shop/Buy", "no UI"}));

    Input::SetPressHandler([&](std::string_view path) {
        pressed.emplace_back(path);
        return true;
    });
    EXPECT_TRUE(harness.Press("UI/Pause/Resume"));
    EXPECT_THAT(pressed, ElementsAre("UI/Pause/Resume"));
    EXPECT_FALSE(Engine::Instance().IsQuitRequested());
    // Five more frames reach the quit in frame 12, within the limit of ten.
    EXPECT_TRUE(harness.RunUntil([] { return Engine::Instance().IsQuitRequested(); }, 10));
    EXPECT_EQ(Time::FrameCount(), 12);
}

TEST_F(InputTest, AxesHoldTheirLastValueWithinTheirRange) {
    InputScript::Play(MustParse("0.1 axis 1 -0.5\n0.3 axis 0 1\n"));
    std::vector<std::pair<float, float>> seen;
    for (int frame = 0; frame < 24; ++frame) {
        harness.RunFrames(1);
        // Index i holds the values after frame i + 1, so 0.1 s, frame 6, is at index 5 and 0.3 s,
        // frame 18, at index 17.
        seen.emplace_back(Input::GetAxis(Input::HORIZONTAL), Input::GetAxis(Input::VERTICAL));
    }
    EXPECT_EQ(seen[4], std::pair(0.0f, 0.0f)) << "nobody set them yet";
    EXPECT_EQ(seen[5], std::pair(1.0f, -0.5f)) << "from the frame at 0.1 s";
    EXPECT_EQ(seen[16], std::pair(1.0f, -0.5f)) << "held while no line changes them";
    EXPECT_EQ(seen[17], std::pair(0.0f, 1.0f));

    // Values beyond the range are clamped to -1 or 1, and NaN is held as 0.
    const std::pair<float, float> set[] = {{3.0f, 1.0f}, {-7.0f, -1.0f}, {std::nanf(""), 0.0f}, {0.4f, 0.4f}};
    for (const auto& [given, held] : set) {
        Input::SetAxis("Wobble", given);
        EXPECT_EQ(Input::GetAxis("Wobble"), held) << given;
    }
    Input::ResetForTests();
    // The script had left this axis at 1, so a zero shows that the reset took effect.
    EXPECT_EQ(Input::GetAxis(Input::VERTICAL), 0.0f);
}
