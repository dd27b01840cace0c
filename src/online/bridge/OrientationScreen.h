#pragma once

#include <memory>

// The screen's orientation settings as the orientation helper reads and writes them: the four auto-rotation
// flags and the orientation. The game plugs in the engine's screen; tests plug in a recorder.
class OrientationScreen {
public:
    enum class AutoRotation { LANDSCAPE_LEFT, LANDSCAPE_RIGHT, PORTRAIT, PORTRAIT_UPSIDE_DOWN };
    enum class ScreenOrientation { PORTRAIT, PORTRAIT_UPSIDE_DOWN, LANDSCAPE_LEFT, LANDSCAPE_RIGHT, AUTO_ROTATION };

    virtual ~OrientationScreen() = default;
    virtual bool GetAutorotate(AutoRotation direction) const = 0;
    virtual void SetAutorotate(AutoRotation direction, bool allowed) = 0;
    virtual ScreenOrientation GetOrientation() const = 0;
    virtual void SetOrientation(ScreenOrientation orientation) = 0;

    // The screen in use: the engine's own unless a test plugs in a recorder (Use with null goes back to it).
    static OrientationScreen& Current();
    static void Use(std::shared_ptr<OrientationScreen> screen);
};
