#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ui/MenuScene.h"

namespace engine {
class Button;
class Image;
class Material;
class Text;
}  // namespace engine

// The menu between runs. One hero of the shop at a time stands in front of it: swipes turn through them, and
// the hero button plays, buys, unlocks by sharing or says a daily reward will give him. Around it: the entries to
// the other menus, the free and daily reward timers, a video that pays medals, the achievement notice and the
// main menu's advertising. It also drives the new-version check and the first-launch daily reward.
class MenuMain : public MenuScene {
public:
    enum class ButtonType : int { PLAY = 0, BUY = 1, SHARE = 2, CLAIM = 3 };

    static constexpr const char* MEDALS_VIDEO = "enter_section_main_menu_medals";
    static constexpr const char* REVIVE_VIDEO = "enter_section_revive_popup";
    static constexpr const char* FLYING_COINS = "UI/flyingcoins";
    // Game seconds before the first launch's daily reward opens by itself.
    static constexpr float LAUNCH_REWARD_DELAY = 5.0f;

    // Fields: "GrayMaterial" (a material path).
    void ReadFields(const nlohmann::json& fields) override;
    MenuType GetMenuType() const override { return MenuType::MENU_MAIN; }
    void Awake() override;
    void OnEnable() override { RefreshUI(); }
    void Update() override;
    void LateUpdate() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnFinishCloseMenu() override;
    void OnBackPressed() override;
    void OnGamePaused() override;
    void RefreshUI() override;
    void OnMenuEnabled() override;

    // --- the template's buttons ---
    void OnPlayPressed();
    void OnBuyButtonPressed();
    void OnShareButtonPressed();
    void OnCharacterButtonClick();
    void OnOptionsButtonClick();
    void OnLeaderboardButtonClick();
    void OnArchivementButtonClick();
    void OnDailyRewardPressed();
    void OnClaimFreeReward();
    void OnWatchAdsButtonPressed();
    void OnIGPButtonPressed();
    void OnCharacterZoneClick();
    void OnShowButtonClick() { ToggleHiddenMenu(); }
    void OnShowHiddenPressed() { ToggleHiddenMenu(); }
    void OnHiddenAnimFinish() {}
    void ShowNextCharacter();
    void ShowPreviousCharacter();

    const std::string& ShownCharacter() const;
    ButtonType GetButtonType() const { return buttonType; }
    const std::vector<std::string>& CharacterList() const { return m_characterList; }

    // Once a process: the "launch" pointcut, and the daily reward opened by itself at the first launch.
    static void ResetForTests() {
        isTriggerLaunchAd = false;
        shouldcheckOpenRewardAtLaunch = true;
        launchRewardRoutine = nullptr;
    }

private:
    void ShowCharacter(int index);
    void SetActiveButton(ButtonType type);
    void EnableWatchAdButton(bool enable);
    void RefreshRewardRemainTime();
    void ShowRewardTimer(engine::SceneObject* button, double remainSeconds, bool claimable);
    void UpdateRewardTimers();
    void TriggerAds();
    void CheckCoppa();
    void ClaimEnergyPack(int medals);
    void OnEnergyPackLanded(int medals);
    void ShowRewardPopup(const std::string& text);
    void UnlockShownCharacterByLogin();
    void OnIVAdsAvailable(std::string location, bool available);
    void OnFullScreenAdHide(bool is3rdPartyAd);
    void ToggleHiddenMenu();
    engine::Routine Relayout(engine::Ref<engine::SceneObject> column);
    engine::Routine OpenRewardAtLaunch();
    bool IsTopOfStack() const;

    inline static bool isTriggerLaunchAd = false;
    inline static bool shouldcheckOpenRewardAtLaunch = true;
    // The menu whose routine waits to open the first launch's daily reward: one at most.
    inline static engine::Ref<MenuMain> launchRewardRoutine;

    bool m_IsShowHiddenMenu = false;
    std::function<void()> doJobAfterClose;
    std::vector<std::string> m_characterList;
    int m_characterStartIndex = 0;
    bool shouldCheckCoppa = true;
    bool shouldCheckAds = false;
    bool timersStopped = false;
    bool fullScreenHandlerOn = false;
    ButtonType buttonType = ButtonType::PLAY;
    std::shared_ptr<engine::Material> GrayMaterial;
    // Remaining seconds each reward timer showed last, to notice the moment it runs out.
    double dailyShown = -1.0, freeShown = -1.0;

    engine::Ref<engine::Text> CharacterName;
    engine::Ref<engine::SceneObject> AchievementNotification;
    engine::Ref<engine::SceneObject> AdsAvailableNotification;
    engine::Ref<engine::Text> AchievementProgress;
    engine::Ref<engine::SceneObject> ButtonPlay;
    engine::Ref<engine::SceneObject> ButtonBuy;
    engine::Ref<engine::Image> ButtonBuyImage;
    engine::Ref<engine::Image> ButtonBuyIcon;
    engine::Ref<engine::SceneObject> ShareBoard;
    engine::Ref<engine::SceneObject> ButtonClaim;
    engine::Ref<engine::SceneObject> ButtonLeaderboard;
    engine::Ref<engine::SceneObject> watchAdsButton;
    engine::Ref<engine::SceneObject> watchAdsText;
    engine::Ref<engine::SceneObject> DailyRewardCountDown;
    engine::Ref<engine::SceneObject> FreeRewardCountDown;
    engine::Ref<engine::SceneObject> IGPButton;
    engine::Ref<engine::Text> CharacterOrder;
    engine::Ref<engine::SceneObject> LeftMenu;
    engine::Ref<engine::SceneObject> RightMenu;
};

REGISTER_COMPONENT(MenuMain);
