#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIComponent.h"

namespace engine {

// Fades a whole branch (alpha multiplies down the tree), and can make it not interactable or let touches
// pass through it. A branch faded to nothing takes no touches either: a player cannot press what is not
// there. With ignoreParentGroups the groups above stop counting.
class CanvasGroup : public UIComponent {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The groups above an object (its own included) allow presses / touches, and their product of alpha.
    static bool InteractableAt(const SceneObject& object, const CanvasGroup** locking = nullptr);
    static bool ReachableAt(const SceneObject& object, const CanvasGroup** hiding = nullptr);

    // "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(CanvasGroup);

// Clips everything below it to its box: graphics outside are cut and touches outside miss them.
class RectMask2D : public UIComponent {
public:
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(RectMask2D);

}  // namespace engine
