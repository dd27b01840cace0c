#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/Game.h"
#include "core/GameInputManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace gromble::test {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using Gesture = GameInputManager::EGesture;

constexpr float PIXELS_PER_CM = 100.0f;
constexpr Vector2 CENTRE{640.0f, 360.0f};

// One record of a finger: the frame it comes in (counted from the stroke's start) and where it is, in
// centimetres from the screen's centre.
struct Sample {
    int frame;
    TouchPhase phase;
    Vector2 cm;
};

// A gesture flag seen set after a frame.
struct Seen {
    int frame;
    Gesture gesture;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "frame " << s.frame << ": gesture " << static_cast<int>(s.gesture);
}

// The recogniser on a screen of 100 pixels a centimetre, fed real touch records one frame at a time, and read
// after each frame as the game's control reads it; every frame then ends with a step that clears the gestures.
class GestureTest : public CoreFixture {
protected:
    GestureTest() {
        engine::RenderPipeline::ResetForTests();
        engine::Screen::SetDpi(PIXELS_PER_CM * 2.54f);
        recogniser = std::make_unique<GameInputManager>();
        source = engine::Input::AddSource([this] {
            for (const Sample& s : pending) {
                if (s.frame != frame) continue;
                engine::Touch touch;
                touch.phase = s.phase;
                touch.position = CENTRE + s.cm * PIXELS_PER_CM;
                engine::Input::AddTouch(touch);
            }
        });
    }
    ~GestureTest() override {
        engine::Input::RemoveSource(source);
        engine::RenderPipeline::ResetForTests();
    }

    // Plays the stroke, and a few frames after it, and answers every gesture seen.
    std::vector<Seen> Play(std::vector<Sample> stroke, int framesAfter = 3) {
        pending = std::move(stroke);
        int last = 0;
        for (const Sample& s : pending) last = std::max(last, s.frame);
        std::vector<Seen> seen;
        for (frame = 0; frame <= last + framesAfter; ++frame) {
            harness.RunFrames(1);
            recogniser->Run();
            for (int g = 0; g < static_cast<int>(Gesture::COUNT); ++g) {
                if (recogniser->GetGestureStatus(static_cast<Gesture>(g))) seen.push_back({frame, static_cast<Gesture>(g)});
            }
            draggingUp.push_back(recogniser->IsDraggingUp());
            draggingDown.push_back(recogniser->IsDraggingDown());
            recogniser->ResetGestures();
        }
        pending.clear();
        return seen;
    }

    // A straight stroke: down at the centre, moving `cm` centimetres over `moves` frames (one a frame), then held
    // still until `upFrame`, when it lifts where it is.
    static std::vector<Sample> Straight(Vector2 cm, int moves, int upFrame) {
        std::vector<Sample> stroke{{0, TouchPhase::BEGAN, {}}};
        for (int f = 1; f < upFrame; ++f) {
            const float share = std::min(1.0f, static_cast<float>(f) / static_cast<float>(std::max(1, moves)));
            stroke.push_back({f, f <= moves ? TouchPhase::MOVED : TouchPhase::STATIONARY, cm * share});
        }
        stroke.push_back({upFrame, TouchPhase::ENDED, cm});
        return stroke;
    }
    // The unit vector at an angle measured clockwise from the right, as swipes are.
    static Vector2 Clockwise(float degrees) {
        const float a = -degrees * 0.017453292f;
        return {std::cos(a), std::sin(a)};
    }

    std::unique_ptr<GameInputManager> recogniser;
    std::vector<Sample> pending;
    std::vector<bool> draggingUp;
    std::vector<bool> draggingDown;
    int frame = 0;
    int source = 0;
};

TEST_F(GestureTest, StrokesBecomeTheirGesturesFrameByFrame) {
    // 60 frames a second: 0.05 s is the third frame after the finger went down.
    struct Row {
        const char* what;
        std::vector<Sample> stroke;
        std::vector<Seen> expected;
    };
    const Row rows[] = {
        {"a tap of 0.03 s is a tap on release", Straight({}, 0, 2), {{2, Gesture::TAP}}},
        {"a finger held down is a tap once it has been down 0.05 s", Straight({}, 0, 9), {{3, Gesture::TAP}}},
        {"a fast stroke of 1 cm down waits for 0.05 s, then swipes, and is no tap",
         Straight({0.0f, -1.0f}, 2, 6), {{3, Gesture::SWIPE_DOWN}}},
        {"a stroke right released early swipes on release", Straight({1.0f, 0.0f}, 2, 3), {{3, Gesture::SWIPE_RIGHT}}},
        {"a stroke released before 0.05 s is a tap, however far it went", Straight({2.0f, 0.0f}, 1, 2),
         {{2, Gesture::TAP}}},
        {"60 pixels are too short for a swipe: it is a tap", Straight({0.6f, 0.0f}, 6, 8), {{3, Gesture::TAP}}},
        {"66 pixels are enough", Straight({0.66f, 0.0f}, 3, 8), {{3, Gesture::SWIPE_RIGHT}}},
        {"a stroke straight up is never a swipe", Straight({0.0f, 2.0f}, 4, 8), {{3, Gesture::TAP}}},
        {"a cancelled touch is nothing", {{0, TouchPhase::BEGAN, {}}, {1, TouchPhase::CANCELED, {}}}, {}},
        {"a second finger swiping beside a held one is not seen",
         {{0, TouchPhase::BEGAN, {}}, {0, TouchPhase::BEGAN, {2.0f, 0.0f}}, {1, TouchPhase::STATIONARY, {}},
          {1, TouchPhase::MOVED, {2.0f, -1.0f}}, {2, TouchPhase::STATIONARY, {}}, {2, TouchPhase::MOVED, {2.0f, -2.0f}},
          {3, TouchPhase::STATIONARY, {}}, {3, TouchPhase::ENDED, {2.0f, -2.0f}}, {4, TouchPhase::ENDED, {}}},
         {{3, Gesture::TAP}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_THAT(Play(row.stroke), ::testing::ElementsAreArray(row.expected));
    }

    // Held still past the tap time, then moved 1 cm down: the tap came first and a swipe may still follow.
    std::vector<Sample> holdThenSwipe = Straight({}, 0, 4);
    holdThenSwipe.pop_back();
    holdThenSwipe.push_back({4, TouchPhase::MOVED, {0.0f, -0.5f}});
    holdThenSwipe.push_back({5, TouchPhase::MOVED, {0.0f, -1.0f}});
    holdThenSwipe.push_back({6, TouchPhase::ENDED, {0.0f, -1.0f}});
    EXPECT_THAT(Play(holdThenSwipe), ::testing::ElementsAre(Seen{3, Gesture::TAP}, Seen{5, Gesture::SWIPE_DOWN}));
}

TEST_F(GestureTest, SwipeSectorsMeasuredClockwiseFromTheRight) {
    // Each direction with its edges, and the gaps between them; a stroke in a gap is held and becomes a tap.
    const std::map<float, std::optional<Gesture>> sectors = {
        {0.0f, Gesture::SWIPE_RIGHT},   {29.5f, Gesture::SWIPE_RIGHT}, {35.0f, std::nullopt},
        {40.5f, Gesture::SWIPE_DOWN},   {90.0f, Gesture::SWIPE_DOWN},  {139.5f, Gesture::SWIPE_DOWN},
        {145.0f, std::nullopt},         {150.5f, Gesture::SWIPE_LEFT}, {180.0f, Gesture::SWIPE_LEFT},
        {209.5f, Gesture::SWIPE_LEFT},  {250.0f, std::nullopt},        {270.0f, std::nullopt},
        {325.0f, std::nullopt},         {330.5f, Gesture::SWIPE_RIGHT},
    };
    for (const auto& [degrees, gesture] : sectors) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        const auto seen = Play(Straight(Clockwise(degrees) * 1.5f, 2, 6));
        EXPECT_THAT(seen, ::testing::ElementsAre(Seen{3, gesture.value_or(Gesture::TAP)}));
    }
}

TEST_F(GestureTest, DraggingCountsAboveFiveCentimetresASecond) {
    // At 60 frames a second a move of 0.1 cm a frame is 6 cm/s, one of 0.0667 cm is 4 cm/s.
    struct Row {
        float cmPerFrame;
        bool up;
        bool down;
    };
    for (const Row& row : {Row{0.1f, true, false}, Row{-0.1f, false, true}, Row{0.0667f, false, false},
                           Row{-0.0667f, false, false}}) {
        SCOPED_TRACE(testing::Message() << row.cmPerFrame * 60.0f << " cm/s");
        draggingUp.clear();
        draggingDown.clear();
        Play(Straight({0.0f, row.cmPerFrame * 10.0f}, 10, 12), 0);
        // While it moves (frames 1 to 10) and not once it is up.
        for (int f = 1; f <= 10; ++f) {
            EXPECT_EQ(draggingUp[f], row.up) << f;
            EXPECT_EQ(draggingDown[f], row.down) << f;
        }
        EXPECT_FALSE(draggingUp[12] || draggingDown[12]) << "a lifted finger drags nothing";
    }
    EXPECT_FALSE(draggingUp[11] || draggingDown[11]) << "a finger held still drags nothing";
}

TEST_F(GestureTest, TwoMovesAtOneMomentKeepTheSpeedOfTheLastDrag) {
    harness.RunFrames(1);
    recogniser->BeginTouch(CENTRE);
    harness.RunFrames(1);
    recogniser->MoveTouch(CENTRE + Vector2{0.0f, 20.0f});
    ASSERT_TRUE(recogniser->IsDraggingUp());
    recogniser->MoveTouch(CENTRE + Vector2{0.0f, 15.0f});
    EXPECT_TRUE(recogniser->IsDraggingUp()) << "no time passed: the speed stays, nothing divides by zero";
    EXPECT_FALSE(recogniser->IsDraggingDown());
    harness.RunFrames(1);
    recogniser->MoveTouch(CENTRE + Vector2{0.0f, 15.0f});
    EXPECT_FALSE(recogniser->IsDraggingUp());
}

TEST_F(GestureTest, TouchesAreNotReadWhilePausedOrOverTheUserInterface) {
    // A button at the left of the screen and a text field at the right.
    engine::SceneObject* canvas = engine::SceneObject::Create("UI");
    canvas->AddRectTransform();
    canvas->AddComponent<engine::Canvas>();
    const auto box = [&](const char* name, Vector2 offset) {
        engine::SceneObject* o = engine::SceneObject::Create(name, canvas);
        engine::RectTransform& rect = o->AddRectTransform();
        rect.sizeDelta = {200.0f, 200.0f};
        rect.anchoredPosition = offset;
        o->AddComponent<engine::Image>();
        return o;
    };
    int clicks = 0;
    auto* button = box("Jump", {-400.0f, 0.0f})->AddComponent<engine::Button>();
    button->onClick.AddListener([&] { ++clicks; });
    auto* field = box("Name", {400.0f, 0.0f})->AddComponent<engine::InputField>();
    harness.RunFrames(1);
    const auto tapAt = [](Vector2 cm) {
        return std::vector<Sample>{{0, TouchPhase::BEGAN, cm}, {1, TouchPhase::ENDED, cm}};
    };

    EXPECT_THAT(Play(tapAt({-4.0f, 0.0f})), ::testing::IsEmpty()) << "a finger on a button is the button's";
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Play(tapAt({})), ::testing::ElementsAre(Seen{1, Gesture::TAP})) << "and the next tap is the hero's";

    engine::EventSystem::Instance().SetSelected(field);
    EXPECT_THAT(Play(tapAt({})), ::testing::IsEmpty()) << "while a text field is being edited";
    engine::EventSystem::Instance().SetSelected(nullptr);

    Game::Pause();
    EXPECT_THAT(Play(tapAt({})), ::testing::IsEmpty()) << "while the game is paused";
    Game::Unpause();
    EXPECT_THAT(Play(tapAt({})), ::testing::ElementsAre(Seen{1, Gesture::TAP}));
}

TEST_F(GestureTest, EachGestureIsLoggedAndTheEngineGivesOneFinger) {
    EXPECT_FALSE(engine::Input::IsMultiTouchEnabled()) << "one finger steers the hero";
    logLines.clear();
    Play(Straight({0.0f, -1.0f}, 2, 6));
    Play(Straight({1.0f, 0.0f}, 2, 6));
    Play(Straight({-1.0f, 0.0f}, 2, 6));
    Play(Straight({}, 0, 2));
    Play(Straight({0.0f, 1.0f}, 10, 12));
    std::vector<std::string> inputLines;
    for (const std::string& line : logLines) {
        if (line.starts_with("[Input]")) inputLines.push_back(line);
    }
    // A fast stroke down drags down on its way to being a swipe.
    EXPECT_THAT(inputLines, ::testing::ElementsAre("[Input] Drag down", "[Input] Swipe down", "[Input] Swipe right",
                                                   "[Input] Swipe left", "[Input] Tap", "[Input] Drag up",
                                                   "[Input] Tap"));
    recogniser.reset();
    EXPECT_TRUE(engine::Input::IsMultiTouchEnabled()) << "given back with the game scene";
}

}  // namespace
}  // namespace gromble::test
