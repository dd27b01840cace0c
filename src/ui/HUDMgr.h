#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "progression/SoundDefine.h"
#include "ui/BoosterItem.h"
#include "ui/UIElement.h"

namespace engine {
class SceneObject;
class Texture;
}  // namespace engine

// The heads-up display of a run, reached through the UI manager. Least form: it draws nothing and only keeps
// what the best-distance and friend-target panels were last told.
class HUDMgr : public UIElement {
public:
    struct Panels {
        bool myBestScoreActive = false;
        int myBestScoreDistance = 0;
        bool friendTargetActive = false;
        int friendTargetDistance = 0;
    };

    void ShowIngameTopbar() {}
    void ShowPurchaseTopbar() {}
    void HidePurchaseTopbar() {}
    void SetDashbarActive(bool show) { (void)show; }
    void UpdateDashBar(float percentage) { (void)percentage; }
    void ResetDashBar() {}
    void SyncPlayerStack() {}
    void SetCharacterEmoticon(int emoticon) { (void)emoticon; }
    void AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                    engine::Vector3 startPosition) {
        (void)type;
        (void)activeTime;
        (void)appearType;
        (void)startPosition;
    }
    void RemoveBooster(UI_BOOSTER_TYPE type) { (void)type; }
    void RemoveAllBoosters() {}
    void ShowMissionList() {}
    void CloseMissionList() {}
    void SetPauseButtonActive(bool value) { (void)value; }
    void ShowMissionCompleteNotification(const std::string& des, const std::string& icon, SoundDefine::UI appearSFX,
                                         SoundDefine::UI disappearSFX) {
        (void)des;
        (void)icon;
        (void)appearSFX;
        (void)disappearSFX;
    }
    void ClearMissionCompleteStack() {}
    engine::SceneObject* GetTopbarPurchaseCoin() const { return nullptr; }
    void SetFriendTargetPanelActive(bool value) { panels.friendTargetActive = value; }
    void SetMyBestScorePanelActive(bool value) { panels.myBestScoreActive = value; }
    void SetupFriendTargetPanelActive(const std::shared_ptr<engine::Texture>& texture, int distance) {
        (void)texture;
        panels.friendTargetDistance = distance;
    }
    void UpdateMyBestScorePanel(int distance) { panels.myBestScoreDistance = distance; }
    void Restart() {}
    void RestartMedalCounter() {}

    const Panels& GetPanels() const { return panels; }

private:
    Panels panels;
};

REGISTER_COMPONENT(HUDMgr);
