#pragma once

#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

// The big digits counting down on the revive menu and the resume screen. The panel holds one child per digit,
// named "number_" and the digit; showing a digit hides the others. The count runs from its start value S in
// steps the owner gives; the digits S, S - 1, ..., 1 and 0 each show for one unit, and the countdown ends when the
// count passes 0, S + 1 units after the start. A long step skips digits: the next digit shown is the one the count
// has reached.
struct DigitCountdown {
    float currentTimerCount = 0.0f;
    float lastTimerCount = 0.0f;
    engine::Ref<engine::SceneObject> m_CountdownPanel;
    // Played each time a digit child is shown.
    std::function<void()> tick;

    void Start(float startValue);
    void ShowDigit(int digit);
    // One step of the count; true once the countdown has ended (and on every later step).
    bool Step(float step);

    static std::string DigitName(int digit) { return "number_" + std::to_string(digit); }
};
