#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "progression/SoundDefine.h"

// A button with a look for enabled and disabled (its animator's bool "Enabled"), a press animation (trigger
// "Pressed") and a click sound. Being disabled only changes the look: the button still takes clicks, so a screen
// can answer a press on a greyed button (with a dialog saying why, say).
class CustomButton : public engine::Button {
public:
    // The click sound; NONE for none.
    SoundDefine::UI sfx = SoundDefine::UI::CLICK_BUTTON;

    // Button's fields and "sfx" (an interface sound's name).
    void ReadFields(const nlohmann::json& fields) override;

    void SetEnable(bool enable);
    // The enabled look (the component's own enabled flag is another thing).
    bool IsButtonEnabled() const { return isButtonEnabled; }
    // Whether the button's object is active.
    bool IsObjectEnable() const { return isObjectEnable; }

protected:
    void OnLiveChanged(bool live) override;

private:
    void UpdateLook();
    void OnClick();

    bool isButtonEnabled = true;
    bool isObjectEnable = false;
    bool isSetUp = false;
};

REGISTER_COMPONENT(CustomButton);
