#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/PopupScene.h"

namespace engine {
class Toggle;
}  // namespace engine
class CustomButton;

// Asks the player to rate the game in the store. Rating needs the network, so its button looks enabled only
// online; pressed offline it says why over the popup, which stays. Leaving the popup any way marks the first
// request as made and, with the do-not-ask toggle on, stops all later ones.
class RateGamePopup : public PopupScene {
public:
    // Fields: the paths of "dontShow" (a toggle) and "buttonConfirm" (a CustomButton).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    PopupType GetPopupType() const override { return PopupType::POPUP_RATEGAME; }
    void OnStartOpenMenu() override;
    void RefreshUI() override;
    void OnBackPressed() override;

    void OnConfirmPressed();
    void OnLaterPressed();
    void OnClosePressed();
    void OnToggleChange();

    bool IsConfirmPressed() const { return isConfirmPressed; }

private:
    // Later, close and back: the popup goes and the answer is saved.
    void Leave();

    engine::Ref<engine::Toggle> dontShow;
    engine::Ref<CustomButton> buttonConfirm;
    bool isConfirmPressed = false;
    std::string dontShowPath, confirmPath;
};

REGISTER_COMPONENT(RateGamePopup);
