/*
 * Counts down by comparing the ceiling of the running count with the digit last shown.
 */
#include "ui/DigitCountdown.h"

#include <cmath>

void DigitCountdown::Start(float startValue) {
    currentTimerCount = startValue;
    lastTimerCount = startValue;
    ShowDigit(static_cast<int>(startValue));
}

void DigitCountdown::ShowDigit(int digit) {
    if (engine::SceneObject* panel = m_CountdownPanel.Get()) {
        for (std::size_t i = 0; i < panel->ChildCount(); ++i) panel->Child(i)->SetActive(false);
        if (engine::SceneObject* shown = panel->FindChild(DigitName(digit))) {
            shown->SetActive(true);
            if (tick) tick();
        }
    }
    lastTimerCount = static_cast<float>(digit);
}

bool DigitCountdown::Step(float step) {
    currentTimerCount -= step;
    const float reached = std::ceil(currentTimerCount);
    // From 3, a step of 0.5 gives 2.5, whose ceiling is still 3; a further 0.6 gives 1.9, and 2 is
    // shown.
    if (reached == lastTimerCount) return false;
    if (lastTimerCount >= 1.0f) {
        ShowDigit(static_cast<int>(reached));
        return false;
    }
    // With 0 on show, the ceiling first differs at -1, so the zero lasts a full unit too.
    return true;
}
