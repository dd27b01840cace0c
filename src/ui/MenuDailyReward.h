#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class Button;
class Sprite;
class Template;
class Text;
}  // namespace engine
class DailyRewardItem;

// The five days of the daily-reward week: which are taken, a countdown to the next one, and the claim of the day
// once it is due. The reward cycle and its clock are the daily-reward manager's; this menu shows them and drives
// the claim through its animation and dialog.
class MenuDailyReward : public MenuScene {
public:
    static constexpr int ICON_MEDAL = 0;
    static constexpr int ICON_HELLICOPSTER = 1;
    static constexpr int ICON_DOUBLE_MEDAL = 2;
    static constexpr int ICON_SPARTAN = 3;
    static constexpr int ICON_AGENT = 4;
    static constexpr int ICON_JEDI = 5;
    static constexpr int ICON_KILLBILL = 6;
    static constexpr int ICON_ROBOCOP = 7;
    static constexpr int ICON_BIG_MEDALS = 8;
    static constexpr int ICON_COUNT = 9;
    static constexpr const char* ITEM_TEMPLATE = "UI/DailyRewardItem";

    MenuType GetMenuType() const override { return MenuType::MENU_DAILY_REWARD; }
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnGameResumed() override;
    void RefreshUI() override;
    void Update() override;
    void OnDestroy() override;

    void InitCountDownTimer();
    void InitDailyReward();
    void UpdateCountDown();
    void UpdateCountDownText();
    void InstantiateRewardItems();
    void OnGotReward();
    void OnClaimButtonPressed();
    // The close button leaves as the back key does.
    void OnCloseButtonPressed() { OnBackPressed(); }

    // A claim runs from a day's press until its reward was handed over; presses meanwhile are ignored.
    bool IsClaimRunning() const { return claimRunning; }
    void SetClaimRunning(bool running) { claimRunning = running; }

    const std::vector<engine::Ref<DailyRewardItem>>& Items() const { return DailyRewardItems; }
    const std::shared_ptr<engine::Sprite>& RewardIcon(int index) const;
    bool IsCountDownStopped() const { return stopCountDown; }
    int CurrentDay() const { return currentDay; }

private:
    void UnregisterHandlers();
    void SetClaimVisible(bool visible);

    std::array<std::shared_ptr<engine::Sprite>, ICON_COUNT> rewardIcons;
    engine::Ref<engine::SceneObject> dailyRewardsGrid;
    engine::Ref<DailyRewardItem> specialItem;
    engine::Ref<engine::Text> countDownText;
    engine::Ref<engine::SceneObject> NextRewardPanel;
    std::vector<engine::Ref<DailyRewardItem>> DailyRewardItems;
    int currentDay = -1;
    bool isFirstTimeOpen = true;
    float tickerSecond = 0.0f;
    int currentHour = 0;
    int currentMinute = 0;
    int currentSecond = 0;
    bool stopCountDown = true;
    engine::Ref<engine::Text> dailyRewardTitle;
    engine::Ref<engine::Text> dailyRewardLastDay;
    engine::Ref<engine::Text> finalRewardEnergy;
    engine::Ref<engine::Button> buttconClaim;
    engine::Ref<engine::Text> finalRewardCharacter;
    bool claimRunning = false;

    static std::shared_ptr<const engine::Template> DailyRewardItemTemplate;
};

REGISTER_COMPONENT(MenuDailyReward);
