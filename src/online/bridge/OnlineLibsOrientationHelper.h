#pragma once

#include <cstdint>

#include "online/bridge/OrientationScreen.h"

// Locks the screen orientation while a full-screen ad is up and puts it back afterwards. Construction takes the
// snapshot that every restore writes back; it is never taken again.
class OnlineLibsOrientationHelper {
public:
    enum class Orientation : int32_t { None = 0, Portrait = 1, Landscape = 2 };

    OnlineLibsOrientationHelper();

    void LockOrientation(Orientation orientation);
    void LockPortrait();
    void LockLandscape();
    void RestoreOrientation();

    bool autorotateToLandscapeLeft;
    bool autorotateToLandscapeRight;
    bool autorotateToPortrait;
    bool autorotateToPortraitUpsideDown;
    OrientationScreen::ScreenOrientation orientation;
};
