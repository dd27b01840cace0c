/*
 * Gates the online facade behind Boot: until that has run, frames and application notices are
 * dropped.
 */
#include "online/framework/SkerraAppPravo.h"

#include "engine/scene/Time.h"
#include "online/framework/SkerraWrapper.h"

void SkerraAppPravo::Boot(float updateFPS) {
    SkerraWrapper::Instance().Start();
    UpdatePerSecond = updateFPS;
    // At zero, the first frame after Boot ticks without waiting a period.
    mUpdateTimer = 0.0f;
    booted = true;
}

void SkerraAppPravo::Update() { FrameUpdate(engine::Time::UnscaledDeltaTime()); }

void SkerraAppPravo::FrameUpdate(float unscaledDeltaTime) {
    if (!booted) return;
    // From 0.05, frames of 0.02 leave 0.03, 0.01, then -0.01, so the third one ticks.
    mUpdateTimer -= unscaledDeltaTime;
    if (mUpdateTimer > 0.0f) return;
    SkerraWrapper::Instance().Update(UpdatePerSecond);
    mUpdateTimer = UpdatePerSecond;
}

void SkerraAppPravo::OnApplicationPause(bool paused) {
    if (booted) SkerraWrapper::Instance().OnApplicationPause(paused);
}

void SkerraAppPravo::OnApplicationQuit() {
    if (booted) SkerraWrapper::Instance().OnApplicationQuit();
}
