#include "ui/FlyingCoinMgr.h"

#include "engine/scene/SceneObject.h"

void FlyingCoinMgr::StartFlying(std::function<void()> callback) {
    if (callback) callback();
    Owner().Destroy();
}
