#pragma once

#include "ui/UIElement.h"

// The base of every menu and popup the UI manager stacks. Least form: the menu kinds; the menus come with the
// menu stack.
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

    virtual MenuType GetMenuType() const { return MenuType::NONE; }
};
