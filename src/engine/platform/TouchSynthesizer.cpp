#include "engine/platform/TouchSynthesizer.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr float CM_PER_INCH = 2.54f;

Vector2 ScreenCentre() { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }
float PixelsPerCm() { return Screen::Dpi() / CM_PER_INCH; }

}  // namespace

TouchSynthesizer& TouchSynthesizer::Instance() {
    static TouchSynthesizer synthesizer;
    return synthesizer;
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
    // Played steps are dropped before new ones go in, so a long session does not grow the list.
    if (next >= steps.size()) {
        steps.clear();
        next = 0;
    }
}

void TouchSynthesizer::Tap() { Tap(ScreenCentre()); }

void TouchSynthesizer::Tap(Vector2 position) {
    Compact();
    steps.push_back({TouchPhase::BEGAN, position});
    steps.push_back({TouchPhase::ENDED, position});
}

void TouchSynthesizer::Swipe(Direction direction) {
    Compact();
    const Vector2 step = Offset(direction, SWIPE_CM_PER_FRAME * PixelsPerCm());
    // Start half a swipe back from the centre so the finger stays on the screen.
    Vector2 at = ScreenCentre() - step * (SWIPE_FRAMES * 0.5f);
    steps.push_back({TouchPhase::BEGAN, at});
    for (int i = 0; i < SWIPE_FRAMES; ++i) {
        at += step;
        steps.push_back({TouchPhase::MOVED, at});
    }
    steps.push_back({TouchPhase::ENDED, at});
}

void TouchSynthesizer::Drag(Direction direction, float seconds) {
    Compact();
    const float frameTime = Time::UnscaledDeltaTime() > 0.0f ? Time::UnscaledDeltaTime() : 1.0f / 60.0f;
    const int moves = std::max(1, static_cast<int>(std::lround(seconds / frameTime)));
    const Vector2 step = Offset(direction, DRAG_CM_PER_FRAME * PixelsPerCm());
    Vector2 at = ScreenCentre() - step * (moves * 0.5f);
    steps.push_back({TouchPhase::BEGAN, at});
    for (int i = 0; i < moves; ++i) {
        at += step;
        steps.push_back({TouchPhase::MOVED, at});
    }
    steps.push_back({TouchPhase::ENDED, at});
}

void TouchSynthesizer::EmitFrame() {
    if (next >= steps.size()) return;
    const Step& s = steps[next++];
    Touch touch;
    touch.fingerId = FINGER;
    touch.phase = s.phase;
    touch.position = s.position;
    touch.deltaPosition = s.phase == TouchPhase::BEGAN ? Vector2{} : s.position - lastPosition;
    touch.timestamp = Time::RealtimeSinceStartup();
    lastPosition = s.position;
    Input::AddTouch(touch);
}

void TouchSynthesizer::Clear() {
    steps.clear();
    next = 0;
    lastPosition = {};
}

}  // namespace engine
