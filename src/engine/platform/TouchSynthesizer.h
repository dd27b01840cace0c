#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/math/Vector2.h"

namespace engine {

// Turns gestures into the touch records a finger would make, one record a frame, so scripts, tests and the
// window's keyboard shortcuts drive the game through the same input path as a real touch. Gestures queue up
// and play one after another. Distances are in centimetres on the screen (through its dpi), so a swipe is a
// swipe on every screen size.
class TouchSynthesizer {
public:
    enum class Direction { UP, DOWN, LEFT, RIGHT };

    // The finger id synthetic touches use.
    static constexpr int FINGER = 0;
    // A swipe travels this far over SWIPE_FRAMES moves: fast and long enough to read as a swipe, not a tap.
    static constexpr float SWIPE_CM_PER_FRAME = 0.5f;
    static constexpr int SWIPE_FRAMES = 6;
    // A drag moves steadily at 12 cm/s (at 60 frames a second) while the finger stays down.
    static constexpr float DRAG_CM_PER_FRAME = 0.2f;
    static constexpr float DEFAULT_DRAG_SECONDS = 0.5f;

    static TouchSynthesizer& Instance();

    // A touch down and up at a point (the screen's centre by default) in two frames.
    void Tap();
    void Tap(Vector2 position);
    void Swipe(Direction direction);
    // The finger goes down, moves up or down for about this long, and lifts.
    void Drag(Direction direction, float seconds = DEFAULT_DRAG_SECONDS);

    bool IsBusy() const { return next < steps.size(); }
    // The input step: adds this frame's record, if a gesture is playing.
    void EmitFrame();
    void Clear();

private:
    struct Step {
        TouchPhase phase;
        Vector2 position;
    };
    static Vector2 Offset(Direction direction, float pixels);
    void Compact();

    std::vector<Step> steps;
    std::size_t next = 0;
    Vector2 lastPosition;
};

}  // namespace engine
