/*
 * Counts as running from construction until the clip event clears the flag.
 */
#include "core/LogoScreen.h"

#include "engine/anim/AnimationEvents.h"

bool LogoScreen::IsRunning() const { return isRunning; }

void LogoScreen::Finish() { isRunning = false; }

REGISTER_ANIMATION_EVENT(LogoScreen, Finish);
