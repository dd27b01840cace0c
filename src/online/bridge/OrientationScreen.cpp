/*
 * Connects the orientation interface to the engine's screen and holds the one instance in use.
 * Calls made through Current go to the object in Slot, which starts as an EngineScreen and stays
 * until Use replaces it. EngineScreen stores nothing itself: each read asks the engine again, so
 * settings changed elsewhere are seen too.
 */
#include "online/bridge/OrientationScreen.h"

#include "engine/platform/Screen.h"

namespace {

// The engine's screen, the one the window backend follows. Orientation enumerators have the same order on
// both sides; auto-rotation flags are set as a group by the engine, so one flag is changed by rewriting all four.
class EngineScreen : public OrientationScreen {
public:
    bool GetAutorotate(AutoRotation direction) const override {
        switch (direction) {
            case AutoRotation::LANDSCAPE_LEFT: return engine::Screen::AutorotateToLandscapeLeft();
            case AutoRotation::LANDSCAPE_RIGHT: return engine::Screen::AutorotateToLandscapeRight();
            case AutoRotation::PORTRAIT: return engine::Screen::AutorotateToPortrait();
            case AutoRotation::PORTRAIT_UPSIDE_DOWN: return engine::Screen::AutorotateToPortraitUpsideDown();
        }
        return false;
    }
    void SetAutorotate(AutoRotation direction, bool allowed) override {
        // With only the two landscape flags on, allowing PORTRAIT ends in SetAutorotate(true,
        // false, true, true). The engine's argument order is portrait, upside down, left, right,
        // which differs from the order of the AutoRotation enumerators.
        bool portrait = engine::Screen::AutorotateToPortrait();
        bool upsideDown = engine::Screen::AutorotateToPortraitUpsideDown();
        bool left = engine::Screen::AutorotateToLandscapeLeft();
        bool right = engine::Screen::AutorotateToLandscapeRight();
        switch (direction) {
            case AutoRotation::LANDSCAPE_LEFT: left = allowed; break;
            case AutoRotation::LANDSCAPE_RIGHT: right = allowed; break;
            case AutoRotation::PORTRAIT: portrait = allowed; break;
            case AutoRotation::PORTRAIT_UPSIDE_DOWN: upsideDown = allowed; break;
        }
        engine::Screen::SetAutorotate(portrait, upsideDown, left, right);
    }
    ScreenOrientation GetOrientation() const override {
        return static_cast<ScreenOrientation>(engine::Screen::Orientation());
    }
    void SetOrientation(ScreenOrientation orientation) override {
        engine::Screen::SetOrientation(static_cast<engine::ScreenOrientation>(orientation));
    }
};

// The casts in GetOrientation and SetOrientation rely on equal numbers. This compares the last
// enumerator, 4 on this side, so it catches a value added before it on one side but not two
// earlier ones swapped.
static_assert(static_cast<int>(OrientationScreen::ScreenOrientation::AUTO_ROTATION) ==
              static_cast<int>(engine::ScreenOrientation::AUTO_ROTATION));

// The static is built on the first call, so code that runs during start-up does not depend on
// initialisation order between source files.
std::shared_ptr<OrientationScreen>& Slot() {
    static std::shared_ptr<OrientationScreen> screen = std::make_shared<EngineScreen>();
    return screen;
}

}  // namespace

// Slot may hold the last owner of the object, so a reference obtained before Use must not be used
// after it.
OrientationScreen& OrientationScreen::Current() { return *Slot(); }

void OrientationScreen::Use(std::shared_ptr<OrientationScreen> screen) {
    Slot() = screen ? std::move(screen) : std::make_shared<EngineScreen>();
}
