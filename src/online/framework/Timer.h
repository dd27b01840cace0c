#pragma once

// A countdown in framework time with a one-shot expiry edge: JustDone is true once per expiry.
class Timer {
public:
    Timer(float delaySec, bool initialDone);

    void Update(float dtSec);
    bool JustDone();
    bool IsDone() const { return mTimeValue <= 0.0f; }
    void Reset();
    void ForceDone();
    // The new period takes effect at the next Reset.
    void UpdateDelayTime(float delaySec) { mTimeDefaultVal = delaySec; }

    float Remaining() const { return mTimeValue; }

private:
    float mTimeValue = 0.0f;
    float mTimeDefaultVal = 0.0f;
    bool isJustDone = false;
};
