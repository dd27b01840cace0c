/*
 * Works the cheat panel: folds and unfolds groups of controls, and adds medals and boosters to the
 * save. Paths gathered by ReadFields become scene references in Awake, and a group's place in that
 * list is the id ShowGroup and HideGroup take. A CheatGroupButton finds its menu by walking up the
 * scene tree and calls one of those two, which both end in SetGroup. The press handlers are
 * registered only in a build with GROMBLE_CHEATS on.
 */
#include "ui/MenuCheat.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIEvent.h"
#include "progression/GameSave.h"
#include "ui/ScreenParts.h"
#include "ui/UIManager.h"

#if GROMBLE_CHEATS
REGISTER_UI_HANDLER(MenuCheat, OnCloseCheatPressed);
REGISTER_UI_HANDLER(MenuCheat, OnAddMedalsPressed);
REGISTER_UI_HANDLER(MenuCheat, OnAddBoostersPressed);
REGISTER_UI_HANDLER(CheatGroupButton, OnPressed);
#endif

void MenuCheat::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    if (const auto groups = fields.find("groupObjects"); groups != fields.end() && groups->is_array()) {
        for (const auto& path : *groups) {
            if (path.is_string()) groupPaths.push_back(path.get<std::string>());
        }
    }
}

void MenuCheat::Awake() {
    MenuScene::Awake();
    groupObjects.clear();
    for (const std::string& path : groupPaths) {
        engine::SceneObject* group = FindScreenPart(*this, path);
        if (group == nullptr) engine::Log::Warning("[MenuCheat] No group \"" + path + "\"");
        // A group that was not found is still added, as an empty reference, so the groups after it
        // keep their ids. SetGroup then ignores the empty one.
        groupObjects.emplace_back(group);
    }
}

void MenuCheat::SetGroup(int id, bool unfolded) {
    if (id < 0 || static_cast<std::size_t>(id) >= groupObjects.size()) return;
    engine::SceneObject* group = groupObjects[static_cast<std::size_t>(id)].Get();
    // A group needs its two switches; anything less is a template to mend, not a group to fold.
    if (group == nullptr || group->ChildCount() < 2) return;
    const std::size_t count = group->ChildCount();
    // With five children, 0 to 2 are controls that follow the fold state, 3 shows only while
    // folded and 4 only while unfolded. The check above guarantees that both switches exist.
    for (std::size_t i = 0; i + 2 < count; ++i) group->Child(i)->SetActive(unfolded);
    group->Child(count - 2)->SetActive(!unfolded);
    group->Child(count - 1)->SetActive(unfolded);
}

void MenuCheat::ShowGroup(int id) { SetGroup(id, true); }

void MenuCheat::HideGroup(int id) { SetGroup(id, false); }

void MenuCheat::OnCloseCheatPressed() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && isMenuShow) ui->PopMenu();
}

void MenuCheat::OnAddMedalsPressed() {
    GameSave& save = GameSave::Instance();
    save.AddMedalAmount(MEDAL_STEP);
    save.Save();
    if (UIManager* ui = UIManager::Instance()) ui->RefreshUI();
}

void MenuCheat::OnAddBoostersPressed() {
    GameSave& save = GameSave::Instance();
    save.SetBoosterDoubleMedalsAmount(save.BoosterDoubleMedalsAmount() + BOOSTER_STEP);
    save.SetBoosterHelicopterAmount(save.BoosterHelicopterAmount() + BOOSTER_STEP);
    save.Save();
}

void CheatGroupButton::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    group = fields.value("group", group);
    unfold = fields.value("unfold", unfold);
}

void CheatGroupButton::OnPressed() {
    // Starts at the parent and stops at the nearest MenuCheat; with none above, the press does
    // nothing.
    for (engine::SceneObject* node = Owner().Parent(); node != nullptr; node = node->Parent()) {
        if (auto* menu = node->GetComponent<MenuCheat>()) {
            if (unfold) {
                menu->ShowGroup(group);
            } else {
                menu->HideGroup(group);
            }
            return;
        }
    }
}
