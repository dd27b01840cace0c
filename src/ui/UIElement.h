#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// The base of every screen element: start-up screens, menus, popups, the heads-up display. Before its first
// frame it puts its texts into the player's language.
class UIElement : public engine::Behaviour {
public:
    // Marks a text object whose name is a localisation key: "txt_loc_play" shows the text of "UI_PLAY".
    const std::string Localization_Detect = "txt_loc_";
    const std::string Localization_Prefix = "UI_";

    void Start() override { UpdateLocalization(); }

    // Every text under the element, hidden ones too: a styled heading takes its language's font, and a text whose
    // object name holds the marker shows the text of its key; an empty text keeps what the text showed, and the
    // text "\0" empties and switches the text off.
    void UpdateLocalization();

    // The key a text object's name stands for, or the empty string when the name holds no marker.
    std::string LocalizationKey(const std::string& objectName) const;
};

REGISTER_COMPONENT(UIElement);
