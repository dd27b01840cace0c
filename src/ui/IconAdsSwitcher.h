#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/PopupBooster.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

// The face of a booster-offer button: pay with medals, watch a video, or take it free, each its own layout over
// a green or (for free) a purple background.
class IconAdsSwitcher : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> ButtonGreen;
    std::shared_ptr<engine::Sprite> ButtonPurle;

    // Fields: the paths of "LayoutMedals", "LayoutWatchAds", "LayoutFree"; "ButtonGreen", "ButtonPurle"
    // (picture paths).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void SetDisplay(PopupBooster::EBoosterMode mode);

private:
    engine::Ref<engine::SceneObject> LayoutMedals;
    engine::Ref<engine::SceneObject> LayoutWatchAds;
    engine::Ref<engine::SceneObject> LayoutFree;
    std::string medalsPath, watchAdsPath, freePath;
};

REGISTER_COMPONENT(IconAdsSwitcher);
