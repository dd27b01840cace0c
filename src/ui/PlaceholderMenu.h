#pragma once

#include <functional>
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

// A popup whose dialog is not built yet: a titled panel with a close button and, on a question, a confirm
// button. Each runs its action, when one is set, once the popup has gone; the back key closes.
class PlaceholderPopup : public PopupScene {
public:
    // Fields: "popupType" (its PopupType's name).
    void ReadFields(const nlohmann::json& fields) override;

    PopupType GetPopupType() const override { return popupType; }
    void OnBackPressed() override { OnClosePressed(); }
    void OnClosePressed();
    void OnConfirmPressed();
    // Shows a message: the title in its band, the text on its page.
    void SetContent(const std::string& title, const std::string& content);
    void SetActions(std::function<void()> confirm, std::function<void()> close);

private:
    void Answer(std::function<void()> action);

    PopupType popupType = PopupType::NONE;
    std::function<void()> confirmAction;
    std::function<void()> closeAction;
};

REGISTER_COMPONENT(PlaceholderPopup);
