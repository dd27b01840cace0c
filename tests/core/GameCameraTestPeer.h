#pragma once

#include "core/GameCamera.h"

// Sets what no caller of the camera may set: the zoom at once, and the follow modes the run never picks.
struct GameCameraTestPeer {
    static void SetZoom(GameCamera& camera, float zoom) {
        camera.zoom = camera.oldZoom = camera.targetZoom = zoom;
        camera.SetDisplayZoom(zoom);
    }
    static void SetLerpMode(GameCamera& camera, int mode) { camera.lerpMode = mode; }
};
