#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/math/Vector2.h"

namespace engine {

// Turns gestures into the touch records a finger would make, one record a frame, so scripts, tests and the
// window's keyboard shortcuts drive the game through the same input path as a real touch. Gestures queue up
// and play one after another.
//
// A stroke is timed in real time, not in frames: each frame the finger is where the stroke has it at that
// moment, and it lifts in the first frame after the stroke's time is up. So a swipe lasts as long and travels
// as far at 30, 60 or 144 frames a second. Distances are centimetres on the screen, measured with the same
// density the game's gesture recogniser uses (it tells the synthesizer), so a swipe is a swipe on every screen.
class TouchSynthesizer {
public:
    enum class Direction { UP, DOWN, LEFT, RIGHT };

    // The finger id synthetic touches use.
    static constexpr int FINGER = 0;
    // A swipe travels 3 cm in 0.1 s: several times the distance and twice the time a swipe needs before it
    // counts, so it is recognised whatever the frame rate, and a frame at its start never reads it as a tap.
    static constexpr float SWIPE_CM = 3.0f;
    static constexpr float SWIPE_SECONDS = 0.1f;
    // A drag moves steadily at 8 cm/s, well above the speed at which a drag steers, while the finger stays down.
    static constexpr float DRAG_CM_PER_SECOND = 8.0f;
    static constexpr float DEFAULT_DRAG_SECONDS = 0.5f;
    // The density of a screen that reports none and of a game that set none: a common phone's.
    static constexpr float FALLBACK_DPI = 160.0f;

    static TouchSynthesizer& Instance();

    // A touch down and up at a point (the screen's centre by default) in two frames.
    void Tap();
    void Tap(Vector2 position);
    void Swipe(Direction direction);
    // The finger goes down, moves up or down for about this long, and lifts.
    void Drag(Direction direction, float seconds = DEFAULT_DRAG_SECONDS);
    // Any stroke: down at from, moving evenly to reach to after this many seconds, then up (0: down, then up
    // in the next frame).
    void Stroke(Vector2 from, Vector2 to, float seconds);

    // Screen pixels to a centimetre, as the game measures them; 0 or less goes back to the screen's own dpi.
    void SetDotsPerCentimeter(float dots) { dotsPerCentimeter = dots; }
    float DotsPerCentimeter() const;

    bool IsBusy() const { return next < strokes.size(); }
    // The input step: adds this frame's record, if a gesture is playing.
    void EmitFrame();
    void Clear();

private:
    struct Queued {
        Vector2 from;
        Vector2 to;
        double seconds = 0.0;
    };
    static Vector2 Offset(Direction direction, float pixels);
    void Compact();
    void Emit(TouchPhase phase, Vector2 position);

    std::vector<Queued> strokes;
    std::size_t next = 0;
    // The stroke at next has begun: its finger is down since startTime.
    bool touching = false;
    double startTime = 0.0;
    Vector2 lastPosition;
    float dotsPerCentimeter = 0.0f;
};

}  // namespace engine
