#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ui/UIElement.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

// The base of every menu and popup the UI manager stacks. The manager drives a menu through its operations in
// a fixed order as it is created, opened, covered, uncovered, closed and destroyed; menus override the ones they
// care about. A menu whose object has an animator opens and closes with its "MenuShow" and "MenuHide" clips,
// which end by calling OnFinishOpenMenu and OnFinishCloseMenu; without one it opens and closes at once.
class MenuScene : public UIElement {
public:
    enum class MenuType : int {
        NONE = -1,
        MENU_MAIN = 0,
        MENU_CHARACTER = 1,
        MENU_RESULT = 2,
        MENU_OPTIONS = 3,
        MENU_PAUSE = 4,
        MENU_LEADERBOARD = 5,
        MENU_REVIVE = 6,
        MENU_ARCHIVEMENT = 7,
        MENU_DAILY_REWARD = 8,
        MENU_RESUME = 9,
        MENU_AGE_GATE = 10,
        MENU_CHEAT = 11,
        MENU_CONSENT = 12,
        POPUP = 100,
    };

    // The enumerator's name ("MENU_MAIN"), and back; none for a name that is not one.
    static std::string MenuTypeName(MenuType type);
    static std::optional<MenuType> ParseMenuType(std::string_view name);

    // --- the operations the stack calls, in their order ---
    virtual MenuType GetMenuType() const { return MenuType::NONE; }
    virtual bool CanSeeThrough() const { return false; }
    // Runs once when the menu's object comes to life: keeps its animator. Menus that extend it call this first.
    void Awake() override;
    virtual void OnCreateMenu() {}
    virtual void OnDestroyMenu() {}
    virtual void OnStartOpenMenu() {}
    virtual void OnFinishOpenMenu();
    virtual void OnStartCloseMenu();
    virtual void OnFinishCloseMenu();
    // The back key while this menu is on top: it closes.
    virtual void OnBackPressed();
    virtual void OnMenuPressed() {}
    virtual void OnGamePaused() {}
    virtual void OnGameResumed() {}
    virtual void RefreshUI() {}
    // Shown again after a see-through popup above it went.
    virtual void OnMenuEnabled() {}

    bool IsPopup() const { return GetMenuType() == MenuType::POPUP; }
    bool IsMenuShow() const { return isMenuShow; }
    void SetIsShown(bool value);
    bool IsInAnimation() const { return isInAnimation; }

    // The routines of the stack's transitions. Each waits for an open or close still running first.
    engine::Routine OpenMenu();
    engine::Routine CloseMenu();
    // A close without animation: hidden after delay seconds of real time (so also while the game stands still),
    // then destroyed when asked. It ends as soon as the wait has begun.
    engine::Routine CloseMenuDelay(float delay, bool destroy);

    // Whether the button's pictures take touches.
    static void ActiveButton(engine::Button& button, bool active);
    void DisableAllButton();
    void EnableAllButton();

protected:
    engine::Ref<engine::Animator> m_Animator;
    bool isMenuShow = false;
    bool isInAnimation = false;

private:
    engine::Routine FinishCloseAfter(float delay, bool destroy);
    void FinishClose(bool destroy);
};

REGISTER_COMPONENT(MenuScene);
