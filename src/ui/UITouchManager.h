#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

// Tells the menus when a touch that ended this frame was a sideways swipe (the main menu turns its pages with
// them). Only the first touch counts, and only how far it went sideways between going down and coming up.
class UITouchManager : public engine::Behaviour {
public:
    enum class State : int { NONE = 0, SWIPE_LEFT = 1, SWIPE_RIGHT = 2 };

    // Pixels a touch must travel sideways, more than this, to be a swipe.
    static constexpr float DISTANCE_DETECT_SWIPE = 50.0f;

    static UITouchManager* Instance() { return instance.Get(); }

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Update() override;

    bool IsSwipeLeft() const { return m_lastState == State::SWIPE_LEFT; }
    bool IsSwipeRight() const { return m_lastState == State::SWIPE_RIGHT; }
    void ResetState() { m_lastState = State::NONE; }
    State GetState() const { return m_lastState; }

private:
    inline static engine::Ref<UITouchManager> instance;
    engine::Vector2 previousTouchPos;
    State m_lastState = State::NONE;
};

REGISTER_COMPONENT(UITouchManager);
