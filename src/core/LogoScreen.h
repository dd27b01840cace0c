#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "ui/UIElement.h"

// The studio's logo, the first thing a player sees. Its template's animation plays the logo and calls Finish
// at its end; start-up waits for that.
class LogoScreen : public UIElement {
public:
    bool IsRunning() const;
    // Called by the logo animation's last event.
    void Finish();

private:
    bool isRunning = true;
};

REGISTER_COMPONENT(LogoScreen);
