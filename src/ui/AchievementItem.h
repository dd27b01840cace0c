/*
 * Declares the achievement row widget, which holds references to its child parts, the two star
 * sprites and the achievement it currently shows. The parts are bound on first use, and the shown
 * achievement is what a claim acts on.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "progression/AchievementMgr.h"
#include "ui/UIElement.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

// One achievement row: title, description, coloured progress, the stage stars, the reward, and the claim button
// of a reached stage.
class AchievementItem : public UIElement {
public:
    // Opening tags only; DisplayAchievement adds the closing one after the coloured number.
    static constexpr const char* COMPLETED_COLOUR = "<color=#2aa018>";
    static constexpr const char* OPEN_COLOUR = "<color=#c943e0>";

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void DisplayAchievement(AchievementMgr::Row achi);
    void Claim();
    void StartTransition(bool isMinusCoins, std::function<void()> callbackCoinFlying);
    void SetAchievementIcon(const std::shared_ptr<engine::Sprite>& icon);

    // Empty until DisplayAchievement has been given a row that is not empty.
    const AchievementMgr::Row& Shown() const { return achi; }
    engine::Image* AchievementIcon() const { return m_achievementIcon.Get(); }

private:
    void Bind();

    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> ShowMedal;
    engine::Ref<engine::Text> ClaimMedal;
    engine::Ref<engine::Text> Progress;
    engine::Ref<engine::SceneObject> ClaimObject;
    engine::Ref<engine::SceneObject> RewardObject;
    engine::Ref<engine::SceneObject> StarHolder;
    std::shared_ptr<engine::Sprite> m_iconMissionCompleted;
    std::shared_ptr<engine::Sprite> m_iconMissionNotCompleted;
    engine::Ref<engine::Image> m_achievementIcon;
    engine::Ref<engine::SceneObject> flyingCoinPosition;
    engine::Ref<engine::SceneObject> doneIcon;
    // Used when the fields name no other template.
    std::string FlyingCoinsTemplate = "UI/flyingcoins";
    AchievementMgr::Row achi;
    // Set by the first Bind and not cleared again, so later calls return at once.
    bool bound = false;
};

REGISTER_COMPONENT(AchievementItem);
