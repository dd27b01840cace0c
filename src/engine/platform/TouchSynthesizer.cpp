#include "engine/platform/TouchSynthesizer.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr float CM_PER_INCH = 2.54f;
// Frame times add up in floating point; a stroke whose time is up to this close is over.
constexpr double TIME_TOLERANCE = 1e-6;

Vector2 ScreenCentre() { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }

}  // namespace

TouchSynthesizer& TouchSynthesizer::Instance() {
    static TouchSynthesizer synthesizer;
    return synthesizer;
}

float TouchSynthesizer::DotsPerCentimeter() const {
    if (dotsPerCentimeter > 0.0f) return dotsPerCentimeter;
    const float dpi = Screen::Dpi() > 0.0f ? Screen::Dpi() : FALLBACK_DPI;
    return dpi / CM_PER_INCH;
}

Vector2 TouchSynthesizer::Offset(Direction direction, float pixels) {
    switch (direction) {
        case Direction::UP: return {0.0f, pixels};
        case Direction::DOWN: return {0.0f, -pixels};
        case Direction::LEFT: return {-pixels, 0.0f};
        case Direction::RIGHT: return {pixels, 0.0f};
    }
    return {};
}

void TouchSynthesizer::Compact() {
    // Played strokes are dropped before new ones go in, so a long session does not grow the list.
    if (next >= strokes.size()) {
        strokes.clear();
        next = 0;
    }
}

void TouchSynthesizer::Tap() { Tap(ScreenCentre()); }

void TouchSynthesizer::Tap(Vector2 position) { Stroke(position, position, 0.0f); }

void TouchSynthesizer::Swipe(Direction direction) {
    // Centred on the screen, so the finger stays on it.
    const Vector2 travel = Offset(direction, SWIPE_CM * DotsPerCentimeter());
    const Vector2 from = ScreenCentre() - travel * 0.5f;
    Stroke(from, from + travel, SWIPE_SECONDS);
}

void TouchSynthesizer::Drag(Direction direction, float seconds) {
    seconds = std::max(seconds, 0.0f);
    const Vector2 travel = Offset(direction, DRAG_CM_PER_SECOND * seconds * DotsPerCentimeter());
    const Vector2 from = ScreenCentre() - travel * 0.5f;
    Stroke(from, from + travel, seconds);
}

void TouchSynthesizer::Stroke(Vector2 from, Vector2 to, float seconds) {
    Compact();
    strokes.push_back({from, to, std::max(0.0, static_cast<double>(seconds))});
}

void TouchSynthesizer::Emit(TouchPhase phase, Vector2 position) {
    Touch touch;
    touch.fingerId = FINGER;
    touch.phase = phase;
    touch.position = position;
    touch.deltaPosition = phase == TouchPhase::BEGAN ? Vector2{} : position - lastPosition;
    touch.timestamp = Time::RealtimeSinceStartup();
    lastPosition = position;
    Input::AddTouch(touch);
}

void TouchSynthesizer::EmitFrame() {
    if (next >= strokes.size()) return;
    const Queued& stroke = strokes[next];
    const double now = Time::RealtimeSinceStartup();

    // The finger goes down.
    if (!touching) {
        touching = true;
        startTime = now;
        Emit(TouchPhase::BEGAN, stroke.from);
        return;
    }

    // Time is up: the finger lifts where the stroke ends, however few frames it took to get there.
    const double elapsed = now - startTime;
    if (elapsed + TIME_TOLERANCE >= stroke.seconds) {
        const Vector2 end = stroke.to;
        touching = false;
        ++next;
        Emit(TouchPhase::ENDED, end);
        return;
    }

    // On its way: where the stroke has the finger at this moment.
    const float share = static_cast<float>(elapsed / stroke.seconds);
    Emit(TouchPhase::MOVED, stroke.from + (stroke.to - stroke.from) * share);
}

void TouchSynthesizer::Clear() {
    strokes.clear();
    next = 0;
    touching = false;
    startTime = 0.0;
    lastPosition = {};
    dotsPerCentimeter = 0.0f;
}

}  // namespace engine
