#pragma once

#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "progression/MiniMissionMgr.h"
#include "ui/UIElement.h"

namespace engine {
class Animator;
class Image;
class Material;
class Sprite;
class Text;
}  // namespace engine

// One mission row: what to do, how far along, the reward, and one button that skips an open mission for medals
// or claims a completed one. When the manager replaces the mission the row plays its transition and shows the
// next one.
class MiniMissionItem : public UIElement, public MiniMissionMgr::RowItem {
public:
    static constexpr const char* NO_MISSION_TEXT = "Out of mission! Please comeback later.";
    static constexpr const char* COMPLETED_COLOUR = "<color=#2aa018>";
    static constexpr const char* OPEN_COLOUR = "<color=#c943e0>";

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    virtual void DisplayMission(std::shared_ptr<MiniMissionBase> mission, bool forceDisableClaim);
    void SetSkipPrices();
    void OnSkipOrClaimPressed();
    void StartTransition(bool isMinusCoins, std::function<void()> callbackCoinFlying) override;
    void DisplayNextMission();
    void SetNextMissionData(std::shared_ptr<MiniMissionBase> data) override { nextMission = std::move(data); }
    void RefreshButton();
    void ResetButtonState();
    void SetDisableClaim(bool isDisable);

    const std::shared_ptr<MiniMissionBase>& CurrentMission() const { return currentMission; }
    // From a press until the next mission shows, the row takes no other press.
    bool IsBusy() const { return busy; }
    bool IsSkipGreyed() const;

protected:
    void Bind();
    void Trigger(const char* name);

    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> Progress;
    engine::Ref<engine::Text> Reward;
    engine::Ref<engine::Text> Reward2;
    engine::Ref<engine::Text> SkipOrClaimText;
    std::shared_ptr<engine::Sprite> btn_Skip;
    std::shared_ptr<engine::Sprite> btn_Claim;
    engine::Ref<engine::SceneObject> SkipOrClaimButton;
    engine::Ref<engine::Image> SkipOrClaimImage;
    engine::Ref<engine::Image> SkipOrClaimIcon;
    engine::Ref<engine::Image> DoneIcon;
    engine::Ref<engine::SceneObject> flyingCoinPosition;
    std::shared_ptr<engine::Material> GrayMaterial;
    std::shared_ptr<MiniMissionBase> currentMission;
    std::shared_ptr<MiniMissionBase> nextMission;
    std::string FlyingCoinsTemplate = "UI/flyingcoins";
    engine::Ref<engine::Animator> animator;
    bool busy = false;
    bool claimDisabled = false;  // the pause screen's rows: claims wait for the end of the run
    bool bound = false;
};

REGISTER_COMPONENT(MiniMissionItem);

// The mission row of the menus, with the mission's picture.
class MissionElementMenu : public MiniMissionItem {
public:
    void Awake() override;
    void DisplayMission(std::shared_ptr<MiniMissionBase> mission, bool forceDisableClaim) override;
    void SetMissionIcon(const std::string& name);

private:
    engine::Ref<engine::Image> MissionIcon;
};

REGISTER_COMPONENT(MissionElementMenu);
