/*
 * Loads both pictures when the fields are read and puts one of them on the Image of its own
 * object; it keeps no on or off state, so the caller must remember which one shows.
 */
#include "ui/IconOnOff.h"

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/UIBinding.h"

void IconOnOff::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    onImage = ui_binding::LoadSprite(ui_binding::ReadString(fields, "onImage"), "IconOnOff");
    offImage = ui_binding::LoadSprite(ui_binding::ReadString(fields, "offImage"), "IconOnOff");
}

void IconOnOff::TurnOn() { ui_binding::ShowSprite(GetComponent<engine::Image>(), onImage, true); }

void IconOnOff::TurnOff() { ui_binding::ShowSprite(GetComponent<engine::Image>(), offImage, true); }
