/*
 * Turns a booster mode into what the button shows. ReadFields loads the two backgrounds and stores
 * the layout paths, Awake finds the layouts, and SetDisplay then switches them, so it has an
 * effect on them only after Awake.
 */
#include "ui/IconAdsSwitcher.h"

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "ui/UIBinding.h"

void IconAdsSwitcher::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    medalsPath = ui_binding::ReadString(fields, "LayoutMedals");
    watchAdsPath = ui_binding::ReadString(fields, "LayoutWatchAds");
    freePath = ui_binding::ReadString(fields, "LayoutFree");
    ButtonGreen = ui_binding::LoadSprite(ui_binding::ReadString(fields, "ButtonGreen"), "IconAdsSwitcher");
    ButtonPurle = ui_binding::LoadSprite(ui_binding::ReadString(fields, "ButtonPurle"), "IconAdsSwitcher");
}

void IconAdsSwitcher::Awake() {
    LayoutMedals = ui_binding::Find(Owner(), medalsPath, "IconAdsSwitcher");
    LayoutWatchAds = ui_binding::Find(Owner(), watchAdsPath, "IconAdsSwitcher");
    LayoutFree = ui_binding::Find(Owner(), freePath, "IconAdsSwitcher");
}

void IconAdsSwitcher::SetDisplay(PopupBooster::EBoosterMode mode) {
    using Mode = PopupBooster::EBoosterMode;
    // Any other mode keeps the present face; without this check all three layouts would be hidden.
    if (mode != Mode::Medal && mode != Mode::Ads && mode != Mode::Free) return;
    auto show = [](const engine::Ref<engine::SceneObject>& layout, bool shown) {
        if (engine::SceneObject* object = layout.Get()) object->SetActive(shown);
    };
    // Exactly one comparison holds, so one layout is on and two are off: Ads gives off, on, off
    // and the green background.
    show(LayoutMedals, mode == Mode::Medal);
    show(LayoutWatchAds, mode == Mode::Ads);
    show(LayoutFree, mode == Mode::Free);
    if (engine::Image* background = GetComponent<engine::Image>()) {
        background->sprite = mode == Mode::Free ? ButtonPurle : ButtonGreen;
    }
}
