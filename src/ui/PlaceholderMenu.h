#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "ui/MenuScene.h"
#include "ui/PopupScene.h"

// A menu whose screen is not built yet: a titled panel whose one button closes it (and, for the first menus,
// opens the one that follows), or, on the main menu, starts a run. The back key does what the close button
// does. Its buttons act only while it is the menu shown.
class PlaceholderMenu : public MenuScene {
public:
    // Fields: "menuType" (its MenuType's name), "nextMenu" (a MenuType's name opened once it is gone),
    // "closable" (true: the back key closes it).
    void ReadFields(const nlohmann::json& fields) override;

    MenuType GetMenuType() const override { return menuType; }
    bool CanSeeThrough() const override { return menuType == MenuType::MENU_CHEAT; }
    void OnBackPressed() override;

    void OnClosePressed();
    void OnPlayPressed();

private:
    MenuType menuType = MenuType::NONE;
    std::optional<MenuType> nextMenu;
    bool closable = true;
};

REGISTER_COMPONENT(PlaceholderMenu);

// A popup whose dialog is not built yet: a titled panel with a close button.
class PlaceholderPopup : public PopupScene {
public:
    // Fields: "popupType" (its PopupType's name).
    void ReadFields(const nlohmann::json& fields) override;

    PopupType GetPopupType() const override { return popupType; }
    void OnClosePressed();
    // Shows a message: the title in its band, the text on its page.
    void SetContent(const std::string& title, const std::string& content);

private:
    PopupType popupType = PopupType::NONE;
};

REGISTER_COMPONENT(PlaceholderPopup);
