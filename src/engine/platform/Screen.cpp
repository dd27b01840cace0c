/*
 * Keeps one record of screen settings for the whole process and answers every getter from it.
 * Setters only store values, and those for size, density and refresh rate drop input out of range
 * and keep what was there. There is no locking here, so concurrent use needs care from the
 * callers.
 */
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// These initialisers are both the start-up values and what ResetForTests restores, so changing one
// changes both.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 320.0f;
    bool fullScreen = true;
    int refreshRate = 60;
    ScreenOrientation orientation = ScreenOrientation::LANDSCAPE_LEFT;
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    int sleepTimeout = Screen::SYSTEM_SETTING;
};

// Built on first use, so code running during static initialisation elsewhere can already read the
// screen.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
// A negative value or NaN fails the comparison, and the old density stays.
void Screen::SetDpi(float dpi) {
    // 0 is what a device that does not know its density reports; the game has a fallback for it.
    if (dpi >= 0.0f) State().dpi = dpi;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // One bad dimension rejects the whole call: (0, 720, false) leaves width, height and the
    // full-screen flag as they were.
    if (width <= 0 || height <= 0) return;
    State().width = width;
    State().height = height;
    State().fullScreen = fullScreen;
}

bool Screen::FullScreen() { return State().fullScreen; }
int Screen::RefreshRate() { return State().refreshRate; }
void Screen::SetRefreshRate(int hertz) {
    if (hertz > 0) State().refreshRate = hertz;
}

ScreenOrientation Screen::Orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
bool Screen::AutorotateToPortrait() { return State().portrait; }
bool Screen::AutorotateToPortraitUpsideDown() { return State().portraitUpsideDown; }
bool Screen::AutorotateToLandscapeLeft() { return State().landscapeLeft; }
bool Screen::AutorotateToLandscapeRight() { return State().landscapeRight; }

void Screen::SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight) {
    ScreenState& s = State();
    s.portrait = portrait;
    s.portraitUpsideDown = portraitUpsideDown;
    s.landscapeLeft = landscapeLeft;
    s.landscapeRight = landscapeRight;
}

int Screen::SleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

void Screen::ResetForTests() { State() = ScreenState{}; }

}  // namespace engine
