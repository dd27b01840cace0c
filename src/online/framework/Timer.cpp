/*
 * Counts a delay down to exactly zero and sets a flag on the update that crosses it, which
 * JustDone reads and clears; further updates do nothing until Reset restores the period.
 */
#include "online/framework/Timer.h"

Timer::Timer(float delaySec, bool initialDone) : mTimeValue(delaySec), mTimeDefaultVal(delaySec) {
    if (initialDone) ForceDone();
}

void Timer::Update(float dtSec) {
    if (mTimeValue <= 0.0f) return;
    mTimeValue -= dtSec;
    if (mTimeValue <= 0.0f) {
        mTimeValue = 0.0f;
        isJustDone = true;
    }
}

bool Timer::JustDone() {
    const bool edge = isJustDone;
    isJustDone = false;
    return edge;
}

void Timer::Reset() {
    mTimeValue = mTimeDefaultVal;
    isJustDone = false;
}

void Timer::ForceDone() {
    mTimeValue = 0.0f;
    isJustDone = true;
}
