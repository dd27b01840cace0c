#pragma once

#include <array>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/platform/Input.h"

// Reads the first touch once a frame and recognises the gestures that steer the hero: a tap, and swipes down,
// right and left, measured in centimetres on the screen so that they feel the same on every device; while a
// finger is down it also tells whether it is dragging up or down, which steers a dash. A gesture stays set until
// the game clears it at the end of a physics step, so a frame without a step does not lose it.
//
// Positions are screen pixels with y up; times are seconds of real time since start-up.
class GameInputManager {
public:
    enum class EGesture : int { TAP = 0, SWIPE_DOWN = 1, SWIPE_RIGHT = 2, SWIPE_LEFT = 3, COUNT = 4 };

    // How long a touch must have lasted before a held finger counts as a tap, and before a swipe can count.
    static constexpr float tapTime = 0.05f;
    static constexpr float swipeTime = 0.05f;
    // How far (cm) a finger must have travelled for a swipe.
    static constexpr float swipeMinDistance = 0.65f;
    // Finger speed (cm/s) above which a drag counts as up or down.
    static constexpr float dragMoveSpeedLimit = 5.0f;

    // One finger only, measured with the device's density.
    GameInputManager();
    ~GameInputManager();
    GameInputManager(const GameInputManager&) = delete;
    GameInputManager& operator=(const GameInputManager&) = delete;

    // Each frame: reads the touch unless the game is paused or a text field is being edited.
    void Run();
    void UpdateTouch();
    void BeginTouch(engine::Vector2 pos);
    void MoveTouch(engine::Vector2 pos);
    void EndTouch(engine::Vector2 pos);

    void SetGesture(EGesture id, bool value);
    bool GetGestureStatus(EGesture type) const;
    void ResetGestures();

    bool IsDragging() const { return isDragging; }
    bool IsDraggingUp() const;
    bool IsDraggingDown() const;
    float GetDotsPerCentimeter() const { return dotsPerCentimeter; }

    // The engine's keys; the game's control does not use them.
    static bool GetKeyDown(engine::Key key) { return engine::Input::GetKeyDown(key); }
    static bool GetKeyUp(engine::Key key) { return engine::Input::GetKeyUp(key); }
    static bool GetKey(engine::Key key) { return engine::Input::GetKey(key); }

private:
    // The swipe the whole movement since the touch began makes, if it lies in a sector.
    std::optional<EGesture> SwipeDirection(engine::Vector2 pos) const;
    bool CanSwipe(double now) const;
    // Sets a gesture the finger made, and says so in the log.
    void Recognise(EGesture gesture);
    // Logs when a drag starts counting as up or down, once per change.
    void NoteDragDirection();
    static double Now();

    std::array<bool, static_cast<int>(EGesture::COUNT)> gestureStatus{};
    bool isDragging = false;
    float dragDistance = 0.0f;
    float dotsPerCentimeter = 0.0f;
    bool tapPending = false;
    bool swipePending = false;
    engine::Vector2 startTouchPos;
    engine::Vector2 lastTouchPos;
    // Kept in double: they are differenced against thresholds of a few frames.
    double startTouchTime = 0.0;
    double lastTouchTime = 0.0;
    engine::Vector2 lastDragVector;
    float lastDragTime = 0.0f;
    engine::Vector2 lastDragVelocity;
    // For the log: the drag direction last reported (1 up, -1 down, 0 neither).
    int loggedDragDirection = 0;
};
