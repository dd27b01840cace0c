#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ui/DigitCountdown.h"
#include "ui/MenuScene.h"

namespace engine {
class Image;
class Material;
class Text;
}  // namespace engine

// The second chance after the last hero has died: a revive paid in medals, or one for a watched rewarded video,
// offered for a few seconds of game time before the menu declines on its own. The game core waits for the
// answer, which reaches it exactly once, as the menu goes.
class MenuRevive : public MenuScene {
public:
    // Fields: "popUpCountDown" (3), "GrayMaterial" (a material path), "videoRewardGrace" (real seconds a reward
    // may still come after its video closed), "videoTimeout" (real seconds a video request may go unanswered,
    // not counting time a full-screen ad is up).
    void ReadFields(const nlohmann::json& fields) override;
    MenuType GetMenuType() const override { return MenuType::MENU_REVIVE; }
    void Awake() override;
    void Update() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override {}
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnBackPressed() override { OnSkipButtonPressed(); }

    void OnContinousButtonPress();
    void OnWatchVideoButtonPress();
    void OnSkipButtonPressed();

    const DigitCountdown& Countdown() const { return countdown; }
    int MedalsNeedToRevive() const { return medalsNeedToRevive; }

    static constexpr const char* VIDEO_LOCATION = "enter_section_revive_popup";

private:
    void RevivePlayer();
    void SkipRevive();
    void FinishWatchVideo(bool success);
    void UpdateEncourageText();
    void InitializeCurrencyButton();
    void InitializeAdsButton();
    engine::Routine RefreshLayout();
    // The answer goes to the game core with the menu's pop; a pop the stack cannot take yet is asked again.
    void Answer(bool revive);
    void TryAnswer();
    void WaitForVideo();

    float popUpCountDown = 3.0f;
    float videoRewardGrace = 2.0f;
    float videoTimeout = 15.0f;
    DigitCountdown countdown;
    engine::Ref<engine::SceneObject> watchVideoButton;
    engine::Ref<engine::SceneObject> currencyButton;
    engine::Ref<engine::SceneObject> buttonsLayout;
    engine::Ref<engine::Text> MedalsToReviveText;
    engine::Ref<engine::Text> ResultDistance;
    engine::Ref<engine::Text> ResultText;
    engine::Ref<engine::Image> ButtonMedalsImage;
    engine::Ref<engine::Image> ButtonMedalsIcon;
    std::shared_ptr<engine::Material> GrayMaterial;
    int medalsNeedToRevive = 0;

    // The video request in flight: whether its result was handled, and the real time it has waited.
    bool waitingForVideo = false;
    bool hasAdsResult = false;
    float videoWaited = 0.0f;
    std::optional<float> finishedWithoutReward;  // real seconds since the video closed without its reward

    std::optional<bool> answer;
    bool answered = false;
};

REGISTER_COMPONENT(MenuRevive);
