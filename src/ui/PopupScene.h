#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/MenuScene.h"

// The base of every popup: a menu that lies over another and, over a full menu, lets it show through. A popup
// sounds when it is made and again each time it goes or is hidden under another.
class PopupScene : public MenuScene {
public:
    // The three buttons of a dialog.
    enum class CommonPopupButton : int { BUTTON_CANCEL = 0, BUTTON_CONFIRM = 1, BUTTON_OK = 2 };

    enum class PopupType : int {
        NONE = -1,
        POPUP_QUESTION = 0,
        POPUP_OK = 1,
        POPUP_RATEGAME = 2,
        POPUP_REWARD = 3,
    };

    static std::string PopupTypeName(PopupType type);
    static std::optional<PopupType> ParsePopupType(std::string_view name);

    MenuType GetMenuType() const override { return MenuType::POPUP; }
    bool CanSeeThrough() const override { return true; }
    virtual PopupType GetPopupType() const { return PopupType::NONE; }

    void OnCreateMenu() override;
    void OnStartCloseMenu() override;
};

REGISTER_COMPONENT(PopupScene);
