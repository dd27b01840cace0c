#include "core/GameInputManager.h"

#include <cmath>
#include <string>

#include "core/DisplayDevice.h"
#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/platform/TouchSynthesizer.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
// Frame times add up in floating point: a touch that has lasted its time up to this close has lasted it.
constexpr double TIME_TOLERANCE = 1e-6;

const char* GestureName(GameInputManager::EGesture gesture) {
    switch (gesture) {
        case GameInputManager::EGesture::TAP: return "Tap";
        case GameInputManager::EGesture::SWIPE_DOWN: return "Swipe down";
        case GameInputManager::EGesture::SWIPE_RIGHT: return "Swipe right";
        case GameInputManager::EGesture::SWIPE_LEFT: return "Swipe left";
        case GameInputManager::EGesture::COUNT: break;
    }
    return "";
}

}  // namespace

GameInputManager::GameInputManager() {
    // One finger steers the hero; a second one is not seen at all.
    engine::Input::SetMultiTouchEnabled(false);
    dotsPerCentimeter = DisplayDevice::Instance().GetDotsPerCentimeter();
    // Synthetic strokes (the script, the window's shortcuts) measure their centimetres as we do.
    engine::TouchSynthesizer::Instance().SetDotsPerCentimeter(dotsPerCentimeter);
}

GameInputManager::~GameInputManager() {
    engine::TouchSynthesizer::Instance().SetDotsPerCentimeter(0.0f);
    engine::Input::SetMultiTouchEnabled(true);
}

double GameInputManager::Now() { return engine::Time::RealtimeSinceStartup(); }

void GameInputManager::Run() {
    // A text field being edited keeps the finger for itself; a button pressed a moment ago does not.
    if (Game::IsPause() || engine::EventSystem::Instance().Selected() != nullptr) return;
    UpdateTouch();
}

void GameInputManager::UpdateTouch() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    // Buttons of the heads-up display never make the hero jump.
    if (engine::EventSystem::Instance().Raycast(touch.position)) return;
    switch (touch.phase) {
        case engine::TouchPhase::BEGAN: BeginTouch(touch.position); break;
        // A finger held still reaches MoveTouch too, so a held tap is reported on time.
        case engine::TouchPhase::MOVED:
        case engine::TouchPhase::STATIONARY: MoveTouch(touch.position); break;
        case engine::TouchPhase::ENDED: EndTouch(touch.position); break;
        case engine::TouchPhase::CANCELED: break;
    }
}

std::optional<GameInputManager::EGesture> GameInputManager::SwipeDirection(engine::Vector2 pos) const {
    // The angle of the whole movement, clockwise from the right.
    const engine::Vector2 d = pos - startTouchPos;
    float a = std::atan2(d.y, d.x) * RADIANS_TO_DEGREES;
    if (a < 0.0f) a += 360.0f;
    const float clockwise = 360.0f - a;
    if (clockwise >= 40.0f && clockwise <= 140.0f) return EGesture::SWIPE_DOWN;
    if (clockwise >= 330.0f || clockwise <= 30.0f) return EGesture::SWIPE_RIGHT;
    if (clockwise >= 150.0f && clockwise <= 210.0f) return EGesture::SWIPE_LEFT;
    // Upwards, and the gaps between the sectors.
    return std::nullopt;
}

bool GameInputManager::CanSwipe(double now) const {
    return swipePending && now - startTouchTime + TIME_TOLERANCE >= swipeTime &&
           dragDistance >= swipeMinDistance * dotsPerCentimeter;
}

void GameInputManager::BeginTouch(engine::Vector2 pos) {
    isDragging = true;
    startTouchPos = lastTouchPos = pos;
    lastDragVector = lastDragVelocity = {};
    lastDragTime = 0.0f;
    startTouchTime = lastTouchTime = Now();
    dragDistance = 0.0f;
    tapPending = swipePending = true;
    loggedDragDirection = 0;
}

void GameInputManager::MoveTouch(engine::Vector2 pos) {
    if (!isDragging) return;
    const double now = Now();
    dragDistance += engine::Vector2::Distance(lastTouchPos, pos);

    // A swipe, once the finger has gone far enough for long enough in one of the three directions; until
    // then both a tap and a swipe remain possible.
    if (CanSwipe(now)) {
        if (const auto swipe = SwipeDirection(pos)) {
            Recognise(*swipe);
            tapPending = swipePending = false;
        }
    }

    // A finger that stays down is a tap once it has been down long enough, unless it swiped first; a swipe
    // may still follow.
    if (tapPending && now - startTouchTime + TIME_TOLERANCE >= tapTime) {
        tapPending = false;
        Recognise(EGesture::TAP);
    }

    // The drag since the last move. Two moves at one moment say nothing new about the speed.
    lastDragVector = pos - lastTouchPos;
    lastDragTime = static_cast<float>(now - lastTouchTime);
    if (lastDragTime > 0.0f) lastDragVelocity = lastDragVector / lastDragTime;
    lastTouchPos = pos;
    lastTouchTime = now;
    NoteDragDirection();
}

void GameInputManager::EndTouch(engine::Vector2 pos) {
    isDragging = false;
    dragDistance += engine::Vector2::Distance(lastTouchPos, pos);
    if (swipePending) {
        if (CanSwipe(Now())) {
            if (const auto swipe = SwipeDirection(pos)) {
                Recognise(*swipe);
                tapPending = false;
            }
        }
        swipePending = false;
    }
    // A touch too short for anything else is a tap on release, whatever its movement.
    if (tapPending) {
        tapPending = false;
        Recognise(EGesture::TAP);
    }
    loggedDragDirection = 0;
}

void GameInputManager::SetGesture(EGesture id, bool value) {
    const auto index = static_cast<std::size_t>(id);
    if (index < gestureStatus.size()) gestureStatus[index] = value;
}

bool GameInputManager::GetGestureStatus(EGesture type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < gestureStatus.size() && gestureStatus[index];
}

void GameInputManager::ResetGestures() { gestureStatus.fill(false); }

bool GameInputManager::IsDraggingUp() const {
    return isDragging && lastDragVelocity.y >= dragMoveSpeedLimit * dotsPerCentimeter;
}

bool GameInputManager::IsDraggingDown() const {
    return isDragging && lastDragVelocity.y <= -dragMoveSpeedLimit * dotsPerCentimeter;
}

void GameInputManager::Recognise(EGesture gesture) {
    SetGesture(gesture, true);
    engine::Log::Info(std::string("[Input] ") + GestureName(gesture));
}

void GameInputManager::NoteDragDirection() {
    const int drag = IsDraggingUp() ? 1 : IsDraggingDown() ? -1 : 0;
    if (drag == loggedDragDirection) return;
    loggedDragDirection = drag;
    if (drag != 0) engine::Log::Info(drag > 0 ? "[Input] Drag up" : "[Input] Drag down");
}
