#include "online/framework/SkerraAppPravo.h"

#include <memory>

#include "online/framework/SkerraWrapper.h"

namespace {

std::unique_ptr<SkerraAppPravo>& Slot() {
    static std::unique_ptr<SkerraAppPravo> instance;
    return instance;
}

}  // namespace

SkerraAppPravo& SkerraAppPravo::Instance() {
    if (!Slot()) Slot().reset(new SkerraAppPravo());
    return *Slot();
}

void SkerraAppPravo::ResetForTests() { Slot().reset(new SkerraAppPravo()); }

void SkerraAppPravo::Boot(float updateFPS) {
    SkerraWrapper::Instance().Start();
    UpdatePerSecond = updateFPS;
    mUpdateTimer = 0.0f;
    booted = true;
}

void SkerraAppPravo::FrameUpdate(float unscaledDeltaTime) {
    if (!booted) return;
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
