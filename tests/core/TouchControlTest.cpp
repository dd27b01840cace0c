#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GameInputManager.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TouchSynthesizer.h"
#include "engine/scene/Time.h"

namespace gromble::test {
namespace {

using Direction = engine::TouchSynthesizer::Direction;
using Gesture = GameInputManager::EGesture;
using Key = Game::KeyType;

// A hero that takes the touch control's requests as the real one does, at his next step, and writes down
// which requests each step found.
class ControlledHero : public Player {
public:
    // Filled by position as jump, slam, dash, direction, so the order of the fields matters to the
    // tables below.
    struct Taken {
        bool jump = false;
        bool slam = false;
        bool dash = false;
        int dashDir = 0;
    };

    // The flags are logged before they are cleared, so each request shows up in one step only. The
    // dash direction is logged but not cleared, since it is a state and not a single request.
    void Run(float dt) override {
        Player::Run(dt);
        steps.push_back({needJump, needJumpDown, needDash, dashDir});
        needJump = needJumpDown = needDash = false;
    }

    // Puts him straight into a dash that has already lasted the given time, with no gesture or
    // full gauge needed.
    void StartDash(float lasted) {
        state = State::DASH;
        dashTime = lasted;
    }
    void Stand() {
        state = State::IDLE;
        dashTime = 0.0f;
    }
    void Kill() { state = State::DIE; }
    void FillDashGauge() { SetDashValue(static_cast<float>(dashValueMax)); }
    // Reads what is asked of him without a step, for tests that run the control pass by itself.
    Taken Requests() const { return {needJump, needJumpDown, needDash, dashDir}; }
    // Leaves the dash direction alone; a test that depends on it sets it with SetDashDir.
    void ClearRequests() { needJump = needJumpDown = needDash = false; }

    std::vector<Taken> steps;
};

class TouchControlTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        // Place takes ownership of the hero, and the fixture keeps a plain pointer to him. He then
        // becomes the game's player, so that the control pass writes its requests to him.
        hero = Place(std::make_unique<ControlledHero>(), {0.0f, 0.0f});
        GameTestPeer::SetPlayer(*game, hero);
        TurnDownBoosterOffer();
    }

    GameInputManager& Input() { return GameTestPeer::InputManager(*game); }

    // This frame's control pass on a set of gestures alone, as the frame would run it.
    ControlledHero::Taken Control(const std::vector<Gesture>& gestures) {
        // Requests, action and gestures left from an earlier call are all cleared first, so the
        // result comes from the given gestures alone. No step runs in here, so the flags are still
        // set when they are read back.
        hero->ClearRequests();
        game->ResetUserAction();
        Input().ResetGestures();
        for (Gesture g : gestures) Input().SetGesture(g, true);
        game->UpdatePlayerControl();
        return hero->Requests();
    }

    ControlledHero* hero = nullptr;
};

TEST_F(TouchControlTest, GesturesBecomeADashASlamOrAJumpInThatOrder) {
    // The locked field is a mask of key bits, and an empty action means that the pass chose
    // nothing.
    struct Row {
        const char* what;
        bool fullGauge;
        int locked;
        std::vector<Gesture> gestures;
        const char* action;
        bool jump, slam, dash;
    };
    // All three gestures at once show the order of precedence: when one is locked or not possible,
    // the next in line is taken.
    const std::vector<Gesture> all = {Gesture::TAP, Gesture::SWIPE_DOWN, Gesture::SWIPE_RIGHT};
    const int DASH = static_cast<int>(Key::DASH), DOWN = static_cast<int>(Key::DOWN), JUMP = static_cast<int>(Key::JUMP);
    const Row rows[] = {
        {"a tap jumps", false, 0, {Gesture::TAP}, "jump", true, false, false},
        {"a swipe down slams", false, 0, {Gesture::SWIPE_DOWN}, "swipedown", false, true, false},
        {"a swipe right dashes on a full gauge", true, 0, {Gesture::SWIPE_RIGHT}, "dash", false, false, true},
        {"and not on a gauge short of full", false, 0, {Gesture::SWIPE_RIGHT}, "", false, false, false},
        {"a swipe left does nothing", true, 0, {Gesture::SWIPE_LEFT}, "", false, false, false},
        {"the dash goes first", true, 0, all, "dash", false, false, true},
        {"then the slam", false, 0, all, "swipedown", false, true, false},
        {"a locked dash leaves the slam", true, DASH, all, "swipedown", false, true, false},
        {"a locked slam leaves the jump", false, DOWN, all, "jump", true, false, false},
        {"a locked jump", false, JUMP, {Gesture::TAP}, "", false, false, false},
        {"everything locked", true, static_cast<int>(Key::ALL), all, "", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A value of 99 falls just short of a full gauge, which shows that a nearly full one does
        // not dash.
        hero->SetDashValue(row.fullGauge ? 100.0f : 99.0f);
        // Locks add up, so those of the previous row have to be lifted before this row's are set.
        game->UnlockKeyMasks(static_cast<int>(Key::ALL));
        game->LockKeyMasks(row.locked);
        const auto taken = Control(row.gestures);
        EXPECT_EQ(game->GetUserAction(), row.action);
        EXPECT_EQ(taken.jump, row.jump);
        EXPECT_EQ(taken.slam, row.slam);
        EXPECT_EQ(taken.dash, row.dash);
    }

    // Nothing for a dead hero, nor without one.
    game->UnlockKeyMasks(static_cast<int>(Key::ALL));
    // With every key unlocked, only his being dead can hold the tap back.
    hero->Kill();
    EXPECT_FALSE(Control({Gesture::TAP}).jump);
    GameTestPeer::SetPlayer(*game, nullptr);
    game->UpdatePlayerControl();
    EXPECT_EQ(game->GetUserAction(), "");
}

TEST_F(TouchControlTest, LocksAddAndRemoveBits) {
    game->LockKeyMasks(static_cast<int>(Key::JUMP) | static_cast<int>(Key::DASH));
    // Locks are bits and not counters: locking the jump twice leaves the mask at 5, and a single
    // unlock below is enough to free it.
    game->LockKeyMasks(static_cast<int>(Key::JUMP));
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 5);
    // The jump bit goes, and unlocking the slam, which was not locked, changes nothing. From 5
    // that leaves 4, the dash alone.
    game->UnlockKeyMasks(static_cast<int>(Key::JUMP) | static_cast<int>(Key::DOWN));
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 4);
    game->UnlockKeyMasks(static_cast<int>(Key::ALL));
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 0);
}

TEST_F(TouchControlTest, ADashIsSteeredByDraggingOnlyAfterItsFirstMoments) {
    // A finger dragging up at about 12 cm/s (a frame's move between the two reads).
    const auto dragging = [&](float pixels) {
        Frame();
        Input().BeginTouch({640.0f, 360.0f});
        Frame();
        Input().MoveTouch({640.0f, 360.0f + pixels});
    };
    // By the measure given above, 25 pixels in a frame are about 12 cm/s, so a drag of 1 pixel is
    // about 0.5 cm/s and stays below the speed that steers.
    struct Row {
        const char* what;
        float lasted;
        float drag;  // pixels in one frame, up when positive
        bool locked;
        int dir;
    };
    const Row rows[] = {
        {"up, after 0.2 s", 0.25f, 25.0f, false, 1},
        {"down, after 0.2 s", 0.25f, -25.0f, false, -1},
        {"held still", 0.25f, 0.0f, false, 0},
        {"too slow to count", 0.25f, 1.0f, false, 0},
        {"not yet: the dash has lasted only 0.2 s", 0.2f, 25.0f, false, 0},
        {"a locked dash holds its line", 0.25f, 25.0f, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dragging(row.drag);
        // The dash is set up after the frames of the drag, so the pass sees exactly the time this
        // row names. The limit itself is excluded: 0.2 does not steer yet, 0.25 does.
        hero->StartDash(row.lasted);
        // Steering gives only -1, 0 or 1, so starting from 7 proves that a 0 was written by the
        // pass and was not simply left over.
        hero->SetDashDir(7);
        game->UnlockKeyMasks(static_cast<int>(Key::ALL));
        if (row.locked) game->LockKeyMasks(static_cast<int>(Key::DASH));
        // No other gesture counts during a dash.
        const auto taken = Control({Gesture::TAP, Gesture::SWIPE_DOWN, Gesture::SWIPE_RIGHT});
        EXPECT_EQ(taken.dashDir, row.dir);
        EXPECT_FALSE(taken.jump || taken.slam || taken.dash);
        EXPECT_EQ(game->GetUserAction(), "");
        // Lifts the finger so that the next row begins a drag of its own.
        Input().EndTouch({640.0f, 360.0f});
    }
}

// The gestures of every input source reach the hero as the requests they name, at 60 and at 144 frames a
// second: the script's lines, the harness's strokes.
TEST_F(TouchControlTest, EverySourceGivesTheGestureItNamesAtAnyFrameRate) {
    struct Case {
        const char* line;  // the script's line
        // The harness's way of making the same gesture as the script line, so both can share one
        // expected result.
        std::function<void(HeadlessHarness&)> stroke;
        bool dashing;
        ControlledHero::Taken expected;
    };
    const Case cases[] = {
        {"tap", [](HeadlessHarness& h) { h.Tap(); }, false, {true, false, false, 0}},
        {"swipe down", [](HeadlessHarness& h) { h.Swipe(Direction::DOWN); }, false, {false, true, false, 0}},
        {"swipe right", [](HeadlessHarness& h) { h.Swipe(Direction::RIGHT); }, false, {false, false, true, 0}},
        {"drag up", [](HeadlessHarness& h) { h.DashDrag(Direction::UP); }, true, {false, false, false, 1}},
        {"drag down", [](HeadlessHarness& h) { h.DashDrag(Direction::DOWN); }, true, {false, false, false, -1}},
    };
    for (const float rate : {60.0f, 144.0f}) {
        SetFrameTime(1.0f / rate);
        for (const Case& c : cases) {
            for (const bool scripted : {true, false}) {
                SCOPED_TRACE(testing::Message() << (scripted ? "script line \"" : "harness stroke for \"") << c.line
                                                << "\" at " << rate << " frames a second");
                hero->steps.clear();
                hero->ClearRequests();
                // The gauge is filled for every case, because a swipe right would otherwise be
                // refused.
                hero->FillDashGauge();
                hero->SetDashDir(0);
                if (c.dashing) {
                    // One second is well past the first 0.2 s in which a drag does not steer.
                    hero->StartDash(1.0f);
                } else {
                    hero->Stand();
                }
                if (scripted) {
                    std::string error;
                    // Scheduled 0.05 s ahead. The frames run below cover about 0.1 s, 6 frames at
                    // 60 a second and 14 at 144, so the gesture has begun before the wait for its
                    // end.
                    const double at = engine::Time::UnscaledTimeSinceStart() + 0.05;
                    auto script = engine::InputScript::Parse(std::to_string(at) + " " + c.line, error);
                    ASSERT_TRUE(script) << error;
                    engine::InputScript::Play(*script);
                    Frame(static_cast<int>(rate * 0.1f));
                } else {
                    c.stroke(harness);
                }
                ASSERT_TRUE(harness.RunUntil([&] { return !harness.GesturesPlaying(); }, 600));
                // About 0.1 s more lets a step pick up a gesture recognised in the stroke's last
                // frame, since at 144 frames a second many frames take no step.
                Frame(static_cast<int>(rate * 0.1f));

                // Which step finds the request depends on the frame rate, so the steps are merged
                // into one result.
                ControlledHero::Taken all;
                for (const auto& step : hero->steps) {
                    all.jump |= step.jump;
                    all.slam |= step.slam;
                    all.dash |= step.dash;
                    // Steps before or after the drag may log a direction of 0, which must not wipe
                    // out the one that was steered.
                    if (step.dashDir != 0) all.dashDir = step.dashDir;
                }
                EXPECT_EQ(all.jump, c.expected.jump);
                EXPECT_EQ(all.slam, c.expected.slam);
                EXPECT_EQ(all.dash, c.expected.dash);
                EXPECT_EQ(all.dashDir, c.expected.dashDir);
            }
        }
    }
}

TEST_F(TouchControlTest, AGestureOfAFrameWithoutAStepIsStillSeenByTheNextFrame) {
    // At 144 frames a second most frames take no step of 1/30 s.
    SetFrameTime(1.0f / 144.0f);
    physics::World& world = GameTestPeer::World(*game);
    harness.Tap();
    struct FrameSeen {
        bool asked;
        bool stepped;
    };
    std::vector<FrameSeen> frames;
    // Twenty frames are about 0.14 s, or some four steps, with 4.8 frames to each step on average.
    for (int i = 0; i < 20; ++i) {
        // The world's run time moves only when a step is taken, which is how a frame with a step
        // is told from one without.
        const float before = world.GetRunTime();
        hero->ClearRequests();
        Frame();
        // Requests are cleared before each frame, so a step's request is this frame's.
        bool asked = hero->Requests().jump;
        // In a frame that steps, the hero has already cleared his flags, so the request has to be
        // looked up in his log.
        for (const auto& step : hero->steps) asked = asked || step.jump;
        frames.push_back({asked, world.GetRunTime() > before});
        hero->steps.clear();
    }
    // The jump is asked from the frame the tap is recognised until the first frame that steps, which clears it.
    std::size_t first = 0;
    while (first < frames.size() && !frames[first].asked) ++first;
    ASSERT_LT(first, frames.size()) << "the tap was never seen";
    // A tap recognised in a frame that steps would be used up at once and would prove nothing
    // about carrying it over.
    ASSERT_FALSE(frames[first].stepped) << "the tap should fall in a frame without a step for this test";
    std::size_t last = first;
    // Walks from the frame that first saw the tap to the first one that steps; each frame on the
    // way, that one included, must still ask for the jump.
    while (!frames[last].stepped) {
        ++last;
        ASSERT_LT(last, frames.size());
        EXPECT_TRUE(frames[last].asked) << "frame " << last << " still sees the tap";
    }
    // Once a step has taken the tap it is spent, and a later request would make him jump twice for
    // one touch.
    for (std::size_t i = last + 1; i < frames.size(); ++i) EXPECT_FALSE(frames[i].asked) << "frame " << i;
}

TEST_F(TouchControlTest, ResumingFromAPauseForgetsTheGesturesOfBefore) {
    // Set by hand, so there is no finger on the screen that could bring the gesture back after the
    // pause.
    Input().SetGesture(Gesture::TAP, true);
    Game::Pause();
    Frame();
    EXPECT_TRUE(Input().GetGestureStatus(Gesture::TAP)) << "a paused frame steps nothing";
    Game::Unpause();
    // Wipes what was asked before, so a jump found below could only come from the frame after
    // resuming.
    hero->ClearRequests();
    hero->steps.clear();
    Frame();
    EXPECT_FALSE(Input().GetGestureStatus(Gesture::TAP));
    EXPECT_FALSE(hero->Requests().jump);
    // The frame may or may not have stepped, so both the flags and the log are checked.
    for (const auto& step : hero->steps) EXPECT_FALSE(step.jump);
}

// A screen that reports no density gets one from the device table; strokes measure with that same one.
class TouchControlWithoutDensityTest : public TouchControlTest {
protected:
    // The constructor runs before SetUp, so the density is already missing when the fixture sets
    // up the game.
    TouchControlWithoutDensityTest() { engine::Screen::SetDpi(0.0f); }
};

TEST_F(TouchControlWithoutDensityTest, StrokesMeasureAsTheRecogniserDoes) {
    // A density of 312 dpi is about 123 dots per centimetre (312 / 2.54), which leaves some room
    // above the 100 checked here for a lowered resolution.
    const float dots = Input().GetDotsPerCentimeter();
    // The phone's table density (312 dpi at 1280 x 720), as the quality profile may have lowered it with the
    // resolution; not the synthesizer's own fallback.
    EXPECT_GT(dots, 100.0f);
    // If the two differed, a stroke drawn to a length in centimetres would be read as longer or
    // shorter than it was meant to be.
    EXPECT_FLOAT_EQ(engine::TouchSynthesizer::Instance().DotsPerCentimeter(), dots);
    harness.Swipe(Direction::DOWN);
    ASSERT_TRUE(harness.RunUntil([&] { return !harness.GesturesPlaying(); }, 60));
    Frame(3);
    ASSERT_FALSE(hero->steps.empty());
    // The slam may fall in any of the logged steps, so one step that found it is enough.
    bool slammed = false;
    for (const auto& step : hero->steps) slammed = slammed || step.slam;
    EXPECT_TRUE(slammed);
}

}  // namespace
}  // namespace gromble::test
