#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class SceneObject;
}  // namespace engine

// The medal balance shown over the menus between runs, in front of them; its coin icon is where the flying
// coins of a reward land.
class PurchaseMedalBar : public UIElement {
public:
    // Fields: the paths of "m_Icon" (the coin) and "m_Text" (the object with the medal text).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void SetActive(bool value) { Owner().SetActive(value); }
    engine::SceneObject* GetPurchaseIconMedalBar() const { return m_Icon.Get(); }
    engine::SceneObject* GetPurchaseTextMedalBar() const { return m_Text.Get(); }

private:
    engine::Ref<engine::SceneObject> m_Icon;
    engine::Ref<engine::SceneObject> m_Text;
    std::string iconPath, textPath;
};

REGISTER_COMPONENT(PurchaseMedalBar);
