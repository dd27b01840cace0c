/*
 * Saves the screen's four auto-rotation flags and its orientation at construction, narrows them
 * for a lock and writes them back on restore. Everything acts on the shared
 * OrientationScreen::Current(), so the last call wins, whichever helper made it. Build the helper
 * before locking, or its snapshot holds the locked state.
 */
#include "online/bridge/OnlineLibsOrientationHelper.h"

using AutoRotation = OrientationScreen::AutoRotation;
using ScreenOrientation = OrientationScreen::ScreenOrientation;

OnlineLibsOrientationHelper::OnlineLibsOrientationHelper() {
    const OrientationScreen& screen = OrientationScreen::Current();
    autorotateToLandscapeLeft = screen.GetAutorotate(AutoRotation::LANDSCAPE_LEFT);
    autorotateToLandscapeRight = screen.GetAutorotate(AutoRotation::LANDSCAPE_RIGHT);
    autorotateToPortrait = screen.GetAutorotate(AutoRotation::PORTRAIT);
    autorotateToPortraitUpsideDown = screen.GetAutorotate(AutoRotation::PORTRAIT_UPSIDE_DOWN);
    orientation = screen.GetOrientation();
}

void OnlineLibsOrientationHelper::LockOrientation(Orientation o) {
    switch (o) {
        case Orientation::Landscape:
            LockLandscape();
            break;
        case Orientation::Portrait:
            LockPortrait();
            break;
        // None, and any value the enum does not name, undoes a lock by writing the snapshot back.
        default:
            RestoreOrientation();
            break;
    }
}

void OnlineLibsOrientationHelper::LockPortrait() {
    OrientationScreen& screen = OrientationScreen::Current();
    screen.SetAutorotate(AutoRotation::LANDSCAPE_LEFT, false);
    screen.SetAutorotate(AutoRotation::LANDSCAPE_RIGHT, false);
    screen.SetAutorotate(AutoRotation::PORTRAIT, true);
    screen.SetAutorotate(AutoRotation::PORTRAIT_UPSIDE_DOWN, true);
    // Turning to portrait first, then handing over to auto-rotation, keeps the screen within the two portrait
    // sides the flags allow.
    screen.SetOrientation(ScreenOrientation::PORTRAIT);
    screen.SetOrientation(ScreenOrientation::AUTO_ROTATION);
}

void OnlineLibsOrientationHelper::LockLandscape() {
    OrientationScreen& screen = OrientationScreen::Current();
    screen.SetAutorotate(AutoRotation::LANDSCAPE_LEFT, true);
    screen.SetAutorotate(AutoRotation::LANDSCAPE_RIGHT, true);
    screen.SetAutorotate(AutoRotation::PORTRAIT, false);
    screen.SetAutorotate(AutoRotation::PORTRAIT_UPSIDE_DOWN, false);
    // This only picks the starting side: with both landscape flags on, auto-rotation may then turn
    // to the other one.
    screen.SetOrientation(ScreenOrientation::LANDSCAPE_LEFT);
    screen.SetOrientation(ScreenOrientation::AUTO_ROTATION);
}

void OnlineLibsOrientationHelper::RestoreOrientation() {
    OrientationScreen& screen = OrientationScreen::Current();
    screen.SetAutorotate(AutoRotation::LANDSCAPE_LEFT, autorotateToLandscapeLeft);
    screen.SetAutorotate(AutoRotation::LANDSCAPE_RIGHT, autorotateToLandscapeRight);
    screen.SetAutorotate(AutoRotation::PORTRAIT, autorotateToPortrait);
    screen.SetAutorotate(AutoRotation::PORTRAIT_UPSIDE_DOWN, autorotateToPortraitUpsideDown);
    // The orientation goes last, so that a saved AUTO_ROTATION resumes under the saved flags and
    // not the lock's. Locks do not nest: after several, one restore returns to the snapshot.
    screen.SetOrientation(orientation);
}
