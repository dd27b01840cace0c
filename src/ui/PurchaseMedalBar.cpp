/*
 * Finds the bar's icon and text objects by their configured paths, read before Awake looks them
 * up, so that other code can ask for them.
 */
#include "ui/PurchaseMedalBar.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "ui/UIBinding.h"

void PurchaseMedalBar::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    iconPath = ui_binding::ReadString(fields, "m_Icon");
    textPath = ui_binding::ReadString(fields, "m_Text");
}

void PurchaseMedalBar::Awake() {
    m_Icon = ui_binding::Find(Owner(), iconPath, "PurchaseMedalBar");
    m_Text = ui_binding::Find(Owner(), textPath, "PurchaseMedalBar");
}
