#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "progression/SoundDefine.h"
#include "ui/BoosterItem.h"
#include "ui/UIElement.h"

namespace engine {
class Image;
class SceneObject;
class Sprite;
class Text;
class Texture;
}  // namespace engine

class BoosterBarMgr;
class DashBar;
class DistanceCounter;
class FriendTargetPanel;
class ICounter;
class MedalCounter;
class MissionCompletedPopup;
class MissionDropDownList;
class MyBestScorePanel;
class PurchaseMedalBar;
class TopBarCharacterList;

// The heads-up display of a run: medals, distance, spare lives with the heroes' faces, the dash bar, the pause
// button, mission notices and the list of missions, and the panels of how far the next friend or the player's
// own best lies ahead. Between runs its top bar gives way to the medal purchase bar, a separate element in front
// of the menus. The game core feeds it every frame; what it shows is written only when it changes.
class HUDMgr : public UIElement {
public:
    struct CharacterIcon {
        std::string name;
        std::shared_ptr<engine::Sprite> iconNormal;
        std::shared_ptr<engine::Sprite> iconLaugh;
        std::shared_ptr<engine::Sprite> iconSupprised;
        std::shared_ptr<engine::Sprite> iconAngry;
        std::shared_ptr<engine::Sprite> iconDie;
    };
    // What the best-distance and friend-target panels were last told.
    struct Panels {
        bool myBestScoreActive = false;
        int myBestScoreDistance = 0;
        bool friendTargetActive = false;
        int friendTargetDistance = 0;
    };

    static constexpr const char* PURCHASE_BAR_PATH = "UI/TopBarPurchase";

    HUDMgr();
    ~HUDMgr() override;

    // Fields: the paths of its parts ("topBar", "bottomBar", "medalText", "distanceText", "playerLife",
    // "DisplayCharacterIcon", "CharacterIconSlot1", "CharacterIconSlot2", "dashBar", "m_boosterMgr",
    // "m_pauseButton", "MissionDropDown", "characterIconList", "friendTargetPanel", "myBestScorePanel");
    // "m_missionCompletedNotification" (a template path); "CharacterIconList" ([{"name", "iconNormal",
    // "iconLaugh", "iconSupprised", "iconAngry", "iconDie"}], picture paths).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Restart();
    void RemoveAllBoosters();
    void AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                    engine::Vector3 startPosition);
    void RemoveBooster(UI_BOOSTER_TYPE type);

    void UpdateDashBar(float percentage);
    void ResetDashBar();
    void SetDashbarActive(bool active);
    void ShowIngameTopbar();
    void ShowPurchaseTopbar();
    void HidePurchaseTopbar();
    // A screen that stands for the whole game before any run (the first start's consent) covers the run's top
    // and bottom bars: a distance, a pause button and a dash bar would belong to no run there. Uncovered, the
    // bars are as the last ShowIngameTopbar or ShowPurchaseTopbar left them.
    void SetRunBarsCovered(bool covered);
    void UpdatePlayerLife();
    void SyncPlayerStack();
    void SetCharacterIcon(const std::string& name);
    std::shared_ptr<engine::Sprite> GetCharacterIcon(const std::string& name) const;
    // A Player face: NORMAL 0, LAUGH 1, SURPRISED 2, ANGRY 3; any other value changes nothing.
    void SetCharacterEmoticon(int emoticon);
    void SetPauseButtonActive(bool value);
    void OnPauseButtonClick();
    void ShowMissionList();
    void CloseMissionList();
    void ShowMissionCompleteNotification(const std::string& des, const std::string& icon, SoundDefine::UI appearSFX,
                                         SoundDefine::UI disappearSFX);
    void ClearMissionCompleteStack();
    engine::SceneObject* GetTopbarPurchaseCoin() const { return m_PurchaseBarCoinIcon.Get(); }
    void RestartMedalCounter();
    void SetFriendTargetPanelActive(bool value);
    void SetMyBestScorePanelActive(bool value);
    void SetupFriendTargetPanelActive(const std::shared_ptr<engine::Texture>& texture, int distance);
    void UpdateMyBestScorePanel(int distance);

    // --- what tests and neighbours read ---
    const Panels& GetPanels() const { return panels; }
    int DisplayLife() const { return displayLife; }
    bool IsBottomBarActive() const { return bottomBarActive; }
    // The counters updated each frame: the distance, and the medal counter of the bar that shows.
    const std::vector<ICounter*>& Counters() const { return countersList; }
    const MedalCounter* TopBarMedalCounter() const { return medalCounter.get(); }
    const MedalCounter* PurchaseBarMedalCounter() const { return purchaseMedalCounter.get(); }
    PurchaseMedalBar* PurchaseBar() const;
    DashBar* GetDashBar() const;
    BoosterBarMgr* GetBoosterBar() const;
    MissionCompletedPopup* MissionNotice() const;
    MissionDropDownList* MissionList() const;
    const CharacterIcon& CurrentCharacterIcon() const { return m_characterIcon; }

private:
    void ShowFace(const std::shared_ptr<engine::Sprite>& face);
    // Puts one medal counter last in the list in place of both.
    void UseMedalCounter(MedalCounter* shown);

    engine::Ref<engine::SceneObject> topBar;
    engine::Ref<engine::SceneObject> bottomBar;
    bool bottomBarActive = true;
    bool runBarsShown = true;  // the run's bars, as the last ShowIngameTopbar or ShowPurchaseTopbar left them
    bool runBarsCovered = false;
    engine::Ref<engine::Text> medalText;
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Text> playerLife;
    engine::Ref<engine::Image> DisplayCharacterIcon;
    engine::Ref<engine::Image> CharacterIconSlot1;
    engine::Ref<engine::Image> CharacterIconSlot2;
    engine::Ref<DashBar> dashBar;
    engine::Ref<BoosterBarMgr> m_boosterMgr;
    engine::Ref<engine::SceneObject> m_pauseButton;
    std::string m_missionCompletedNotification;
    engine::Ref<MissionDropDownList> MissionDropDown;
    std::vector<ICounter*> countersList;
    int numCounters = 0;
    std::unique_ptr<DistanceCounter> distanceCounter;
    std::unique_ptr<MedalCounter> purchaseMedalCounter;
    std::unique_ptr<MedalCounter> medalCounter;
    CharacterIcon m_characterIcon;
    int displayLife = 0;
    engine::Ref<PurchaseMedalBar> m_PurchaseCoinBar;
    engine::Ref<engine::SceneObject> m_PurchaseBarCoinIcon;
    engine::Ref<engine::Text> m_PurchaseMedalText;
    engine::Ref<TopBarCharacterList> characterIconList;
    engine::Ref<MissionCompletedPopup> missionCompletePopup;
    std::vector<CharacterIcon> CharacterIconList;
    engine::Ref<FriendTargetPanel> friendTargetPanel;
    engine::Ref<MyBestScorePanel> myBestScorePanel;
    Panels panels;

    struct Paths;
    std::unique_ptr<Paths> paths;
};

REGISTER_COMPONENT(HUDMgr);
