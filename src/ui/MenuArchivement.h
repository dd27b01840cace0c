#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class Sprite;
class Template;
}  // namespace engine
class AchievementItem;

// Achievements and missions in two tabs. The achievement rows are made once, on the first refresh, in the order
// the achievements wait for their claims; the missions tab holds a box of the mission rows. The game stays
// paused while it exists.
class MenuArchivement : public MenuScene {
public:
    MenuType GetMenuType() const override { return MenuType::MENU_ARCHIVEMENT; }
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnBackPressed() override { OnButtonClose(); }
    void RefreshUI() override;
    void OnDestroy() override;

    void SetAchievementIcons();
    std::shared_ptr<engine::Sprite> GetAchievementIcon(const std::string& name) const;
    std::shared_ptr<engine::Sprite> GetDefaultAchievementIcon() const;
    void ShowMission();
    void ShowAchievement();
    void OnButtonClose();
    void OnPlayButtonPressed();

    bool IsShowAchievement() const { return IsShowAchievement_; }
    const std::vector<engine::Ref<AchievementItem>>& Rows() const { return Achis; }
    bool HasRows() const { return rowsMade; }

private:

    engine::Ref<engine::SceneObject> AchievementHolder;
    std::string achievementItemPath;
    std::shared_ptr<const engine::Template> AchievementItemTemplate;
    engine::Ref<engine::SceneObject> AchievementTab;
    engine::Ref<engine::SceneObject> MissionsTab;
    bool IsShowAchievement_ = true;
    std::vector<engine::Ref<AchievementItem>> Achis;
    bool rowsMade = false;
    std::vector<std::shared_ptr<engine::Sprite>> AchievementIcons;
    bool paused = false;
};

REGISTER_COMPONENT(MenuArchivement);
