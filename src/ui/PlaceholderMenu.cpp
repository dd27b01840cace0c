/*
 * Closes simple menus and popups and then carries out what follows. A press is taken only while
 * the menu is shown and a UI manager exists; it plays a sound and hands PopMenu a callback with
 * the next step, such as ending the pause, opening another menu, starting a run or running the
 * popup's action. Type names in the fields say which menu or popup the object stands for, and a
 * name that does not parse is logged and leaves the type as it was.
 */
#include "ui/PlaceholderMenu.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(PlaceholderMenu, OnClosePressed);
REGISTER_UI_HANDLER(PlaceholderMenu, OnPlayPressed);
REGISTER_UI_HANDLER(PlaceholderPopup, OnClosePressed);
REGISTER_UI_HANDLER(PlaceholderPopup, OnConfirmPressed);

void PlaceholderMenu::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    const std::string type = fields.value("menuType", std::string());
    if (const auto parsed = ParseMenuType(type)) {
        menuType = *parsed;
    } else {
        engine::Log::Error("[PlaceholderMenu] Unknown menu type \"" + type + "\"");
    }
    if (const auto next = fields.find("nextMenu"); next != fields.end() && next->is_string()) {
        // An unknown name here is not logged; it leaves nextMenu empty, and closing opens nothing
        // more.
        nextMenu = ParseMenuType(next->get<std::string>());
    }
    closable = fields.value("closable", closable);
}

void PlaceholderMenu::OnBackPressed() {
    // Only the back key is blocked when closable is false; the close button still works.
    if (closable) OnClosePressed();
}

void PlaceholderMenu::OnClosePressed() {
    UIManager* ui = UIManager::Instance();
    if (!isMenuShow || ui == nullptr) return;
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON);
    // The callback runs once this menu is gone, so it captures copies of what it needs and not the
    // menu itself.
    const std::optional<MenuType> next = nextMenu;
    // The pause menu came with a pause of the game, which goes with it.
    const bool unpause = menuType == MenuType::MENU_PAUSE;
    ui->PopMenu([next, unpause] {
        UIManager* manager = UIManager::Instance();
        if (manager == nullptr) return;
        if (unpause) manager->UnPause();
        if (next) manager->PushMenu(*next);
    });
}

void PlaceholderMenu::OnPlayPressed() {
    UIManager* ui = UIManager::Instance();
    if (!isMenuShow || ui == nullptr) return;
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CONFIRM);
    ui->PopMenu([] {
        if (Game* game = Game::Instance()) game->StartRun();
    });
}

void PlaceholderPopup::ReadFields(const nlohmann::json& fields) {
    PopupScene::ReadFields(fields);
    const std::string type = fields.value("popupType", std::string());
    if (const auto parsed = ParsePopupType(type)) {
        popupType = *parsed;
    } else {
        engine::Log::Error("[PlaceholderPopup] Unknown popup type \"" + type + "\"");
    }
}

void PlaceholderPopup::SetContent(const std::string& title, const std::string& content) {
    // The pairs point at the arguments, so neither string is copied. A child that is missing or
    // has no Text is skipped.
    for (const auto& [child, text] : {std::pair{"Title", &title}, std::pair{"Content", &content}}) {
        engine::SceneObject* node = Owner().FindChild(child);
        if (auto* label = node != nullptr ? node->GetComponent<engine::Text>() : nullptr) label->SetText(*text);
    }
}

void PlaceholderPopup::SetActions(std::function<void()> confirm, std::function<void()> close) {
    confirmAction = std::move(confirm);
    closeAction = std::move(close);
}

void PlaceholderPopup::OnClosePressed() { Answer(closeAction); }

void PlaceholderPopup::OnConfirmPressed() { Answer(confirmAction); }

// The action is taken by value: a reference to confirmAction or closeAction would be emptied by
// the resets below before PopMenu received it.
void PlaceholderPopup::Answer(std::function<void()> action) {
    UIManager* ui = UIManager::Instance();
    // A press refused here leaves both actions in place, so a later one can still answer.
    if (!isMenuShow || ui == nullptr || ui->IsInTransition()) return;
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON);
    // The actions go with the first answer, so a second press cannot run them again.
    confirmAction = nullptr;
    closeAction = nullptr;
    ui->PopMenu(std::move(action));
}
