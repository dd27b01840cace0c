/*
 * Keeps where the first touch began and judges it on release; each Update clears the previous
 * result, so callers must read it before the next one.
 */
#include "ui/UITouchManager.h"

#include "engine/platform/Input.h"

void UITouchManager::OnDestroy() {
    // A later Awake may have replaced this instance, and that newer one must stay.
    if (instance.Get() == this) instance.Reset();
}

void UITouchManager::Update() {
    m_lastState = State::NONE;
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::BEGAN) {
        previousTouchPos = touch.position;
    } else if (touch.phase == engine::TouchPhase::ENDED) {
        const float dx = touch.position.x - previousTouchPos.x;
        // Down at 200 and up at 140 gives -60, a left swipe; exactly 50 either way gives none.
        if (dx < -DISTANCE_DETECT_SWIPE) m_lastState = State::SWIPE_LEFT;
        else if (dx > DISTANCE_DETECT_SWIPE) m_lastState = State::SWIPE_RIGHT;
    }
}
