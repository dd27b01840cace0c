#pragma once

namespace engine {

enum class ScreenOrientation { PORTRAIT, PORTRAIT_UPSIDE_DOWN, LANDSCAPE_LEFT, LANDSCAPE_RIGHT, AUTO_ROTATION };

// The screen as the game sees it. The backend and the command line set it at start-up; tests set what they
// need. Values are plain state: setting the orientation or the sleep time-out records the wish, and the
// window backend acts on what it can.
class Screen {
public:
    // Sleep time-out values besides a number of seconds.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static int Width();
    static int Height();
    static float Dpi();
    static void SetDpi(float dpi);
    // The size the game asks for; the window backend follows it, headless takes it as is.
    static void SetResolution(int width, int height, bool fullScreen = true);
    static bool FullScreen();
    static int RefreshRate();
    static void SetRefreshRate(int hertz);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);

    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // A landscape phone: 1280 x 720, 320 dpi, 60 Hz.
    static void ResetForTests();
};

}  // namespace engine
