#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class SceneObject;
}

// A developer's panel over the current menu: groups of controls that fold open and shut, and controls that
// hand out medals and boosters. It is part of a game built with GROMBLE_CHEATS only: other builds
// have no table entry for it, no key that opens it and no handlers for its controls.
class MenuCheat : public MenuScene {
public:
    static constexpr int MEDAL_STEP = 1000;
    static constexpr int BOOSTER_STEP = 5;

    // Fields: "groupObjects" (paths below the menu, one a group). A group's children are its controls, then
    // the control that unfolds it, then the one that folds it.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    MenuType GetMenuType() const override { return MenuType::MENU_CHEAT; }
    bool CanSeeThrough() const override { return true; }

    void ShowGroup(int id);
    void HideGroup(int id);
    void OnCloseCheatPressed();

    // The controls.
    void OnAddMedalsPressed();
    void OnAddBoostersPressed();

    const std::vector<engine::Ref<engine::SceneObject>>& GroupObjects() const { return groupObjects; }
    void SetGroupObjects(std::vector<engine::Ref<engine::SceneObject>> groups) { groupObjects = std::move(groups); }

private:
    void SetGroup(int id, bool unfolded);

    std::vector<std::string> groupPaths;
    std::vector<engine::Ref<engine::SceneObject>> groupObjects;
};

// The unfold or fold control of a cheat group: which group, and which way.
class CheatGroupButton : public engine::Behaviour {
public:
    // Fields: "group" (index in the menu's groups), "unfold".
    void ReadFields(const nlohmann::json& fields) override;
    void OnPressed();

private:
    int group = 0;
    bool unfold = true;
};

// Known in every build so its template reads cleanly; without GROMBLE_CHEATS nothing can open it and its
// medal and booster controls answer nothing.
REGISTER_COMPONENT(MenuCheat);
REGISTER_COMPONENT(CheatGroupButton);
