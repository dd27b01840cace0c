/*
 * Runs a screen with an achievements tab and a missions tab while holding the game paused.
 * ReadFields and Awake gather the icons, the row template and the tab nodes, and RefreshUI, called
 * on enable, makes the rows the first time and repaints them later. Row i in Achis belongs to
 * entry i of the manager's achievement data, and both the repaint and the icons rely on that. One
 * flag pairs the pause with its release.
 */
#include "ui/MenuArchivement.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/GameSettingMgr.h"
#include "progression/SoundMgr.h"
#include "ui/AchievementItem.h"
#include "ui/MenuParts.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuArchivement, ShowMission);
REGISTER_UI_HANDLER(MenuArchivement, ShowAchievement);
REGISTER_UI_HANDLER(MenuArchivement, OnButtonClose);
REGISTER_UI_HANDLER(MenuArchivement, OnPlayButtonPressed);

void MenuArchivement::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    achievementItemPath = ui_binding::ReadString(fields, "AchievementItemTemplate");
    if (const auto icons = fields.find("AchievementIcons"); icons != fields.end() && icons->is_array()) {
        for (const nlohmann::json& path : *icons) {
            // Entries that are not strings are skipped. A picture that comes back null may still
            // sit in the list, which is why the lookup tests each one.
            if (path.is_string()) AchievementIcons.push_back(ui_binding::LoadSprite(path.get<std::string>(), "MenuArchivement"));
        }
    }
}

void MenuArchivement::Awake() {
    MenuScene::Awake();
    if (!achievementItemPath.empty()) AchievementItemTemplate = engine::Resources::Load<engine::Template>(achievementItemPath);
    AchievementHolder = MenuParts::Find(*this, "AchievementHolder");
    AchievementTab = MenuParts::Find(*this, "AchievementTab");
    MissionsTab = MenuParts::Find(*this, "MissionsTab");
}

void MenuArchivement::Start() {
    MenuScene::Start();
    // The state is set directly because ShowAchievement returns at once when the flag is already
    // true, as it is from the start, and would leave the tabs untouched.
    IsShowAchievement_ = true;
    MenuParts::SetActive(AchievementTab.Get(), true);
    MenuParts::SetActive(MissionsTab.Get(), false);
}

void MenuArchivement::OnEnable() { RefreshUI(); }

void MenuArchivement::OnCreateMenu() {
    Game::Pause();
    paused = true;
}

void MenuArchivement::OnDestroyMenu() {
    if (paused) Game::Unpause();
    paused = false;
}

void MenuArchivement::OnDestroy() {
    // Covers a menu destroyed without OnDestroyMenu. Whichever of the two runs first clears the
    // flag, so the game is unpaused once for the one pause.
    if (paused) Game::Unpause();
    paused = false;
}

void MenuArchivement::OnStartOpenMenu() {
    if (MenuParts::AdsAllowed()) SkerraWrapper::Instance().TriggerPointcut("enter_section_achievements_banner");
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::GOO);
}

void MenuArchivement::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    // Hiding does not depend on AdsAllowed, so a banner brought up earlier goes even if that
    // answer has changed since.
    SkerraWrapper::Instance().HideBanner();
}

void MenuArchivement::RefreshUI() {
    AchievementMgr& achievements = AchievementMgr::Instance();
    if (!rowsMade) {
        rowsMade = true;
        // The display list is updated only here, before the rows are made; later refreshes repaint
        // by index and do not ask for a new order.
        achievements.UpdateDisplayList();
        for (const AchievementMgr::Row& row : achievements.AchievementData()) {
            engine::SceneObject* copy =
                AchievementItemTemplate && AchievementHolder.Get() != nullptr ? AchievementItemTemplate->Instantiate(AchievementHolder.Get()) : nullptr;
            auto* item = copy != nullptr ? copy->GetComponent<AchievementItem>() : nullptr;
            if (item != nullptr) item->DisplayAchievement(row);
            // A row that could not be made is still added, as an empty reference, to keep the
            // later rows level with their data.
            Achis.emplace_back(item);
        }
    } else {
        const auto& data = achievements.AchievementData();
        // With differing counts an index could paint the wrong achievement, so the rows and icons
        // are left as they were.
        if (Achis.size() != data.size()) {
            engine::Log::Error("Display and data Achievement doesn't match.From " + std::to_string(Achis.size()) + " to " +
                               std::to_string(data.size()));
            return;
        }
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (AchievementItem* item = Achis[i].Get()) item->DisplayAchievement(data[i]);
        }
    }
    SetAchievementIcons();
}

void MenuArchivement::SetAchievementIcons() {
    const auto& data = AchievementMgr::Instance().AchievementData();
    for (std::size_t i = 0; i < Achis.size() && i < data.size(); ++i) {
        if (AchievementItem* item = Achis[i].Get()) item->SetAchievementIcon(GetAchievementIcon(data[i]->IconString));
    }
}

// The first match wins, and null means no match. The slash keeps part of a longer name from
// matching: "Coin" finds "UI/Coin" but not "UI/BigCoin".
std::shared_ptr<engine::Sprite> MenuArchivement::GetAchievementIcon(const std::string& name) const {
    for (const auto& icon : AchievementIcons) {
        // Pictures are named by their path; the table names them by the last part.
        if (icon && (icon->name == name || icon->name.ends_with("/" + name))) return icon;
    }
    return nullptr;
}

std::shared_ptr<engine::Sprite> MenuArchivement::GetDefaultAchievementIcon() const {
    return AchievementIcons.empty() ? nullptr : AchievementIcons.front();
}

void MenuArchivement::ShowMission() {
    if (!IsShowAchievement_) return;
    IsShowAchievement_ = false;
    MenuParts::SetActive(MissionsTab.Get(), true);
    MenuParts::SetActive(AchievementTab.Get(), false);
}

void MenuArchivement::ShowAchievement() {
    // Pressing the tab already open does nothing, and the flag changes together with both nodes so
    // that one tab is shown at a time.
    if (IsShowAchievement_) return;
    IsShowAchievement_ = true;
    MenuParts::SetActive(AchievementTab.Get(), true);
    MenuParts::SetActive(MissionsTab.Get(), false);
}

void MenuArchivement::OnButtonClose() {
    if (MenuParts::AdsAllowed()) SkerraWrapper::Instance().TriggerPointcut("exit_section_achievements");
    if (UIManager* ui = UIManager::Instance()) ui->PopMenu();
}

void MenuArchivement::OnPlayButtonPressed() {
    if (UIManager* ui = UIManager::Instance()) {
        // The run starts from the callback handed to PopAllMenu. It captures nothing and looks the
        // game up when it runs, so it does not need this menu to exist by then.
        ui->PopAllMenu([] {
            if (Game* game = Game::Instance()) game->StartRun();
        });
    }
}
