#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "ui/UIElement.h"

void UIManager::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto layers = fields.find("elementLayers"); layers != fields.end() && layers->is_array()) {
        for (std::size_t i = 0; i < elementLayerPaths.size() && i < layers->size(); ++i) {
            if ((*layers)[i].is_string()) elementLayerPaths[i] = (*layers)[i].get<std::string>();
        }
    }
    if (const auto skip = fields.find("IsSkipMainMenu"); skip != fields.end() && skip->is_boolean()) {
        IsSkipMainMenuFlag = skip->get<bool>();
    }
}

void UIManager::Awake() {
    instance = this;
    for (std::size_t i = 0; i < elementLayers.size(); ++i) {
        engine::SceneObject* layer = Owner().FindChild(elementLayerPaths[i]);
        if (layer == nullptr) {
            // Elements still appear, only without the order the layers give them.
            engine::Log::Error("[UIManager] No element layer \"" + elementLayerPaths[i] + "\"; elements go under " +
                               Owner().Name());
            layer = &Owner();
        }
        elementLayers[i] = layer;
    }
}

void UIManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::SceneObject* UIManager::GetLayer(ElementLayer layer) const {
    const auto index = static_cast<std::size_t>(layer);
    return index < elementLayers.size() ? elementLayers[index].Get() : nullptr;
}

std::shared_ptr<const engine::Template> UIManager::GetTemplate(std::string_view path) const {
    return engine::Resources::Load<engine::Template>(path);
}

UIElement* UIManager::AddUIElement(std::string_view path, ElementLayer layer) {
    auto cached = templateCache.find(path);
    if (cached == templateCache.end()) {
        auto loaded = GetTemplate(path);
        if (!loaded) {
            engine::Log::Error("[UIManager] No UI template \"" + std::string(path) + "\"");
            return nullptr;
        }
        cached = templateCache.emplace(std::string(path), std::move(loaded)).first;
    }
    engine::SceneObject* node = cached->second->Instantiate(GetLayer(layer));
    return node != nullptr ? node->GetComponent<UIElement>() : nullptr;
}

void UIManager::ClearTemplate(std::string_view path) {
    if (auto found = templateCache.find(path); found != templateCache.end()) templateCache.erase(found);
}

MenuScene* UIManager::PushMenu(MenuScene::MenuType type, std::function<void()> endAction) {
    // No menu can be made yet: the push is refused and its end action never runs, as during a transition.
    (void)endAction;
    engine::Log::Info("[UIManager] Push menu " + std::to_string(static_cast<int>(type)) + " refused: no menus");
    return nullptr;
}

void UIManager::StartGame() {
    if (IsSkipMainMenuFlag) {
        if (Game* game = Game::Instance()) game->StartRun();
        return;
    }
    PushMenu(engine::Prefs::GetInt("isShowedConsent", 0) == 1 ? MenuScene::MenuType::MENU_MAIN
                                                                : MenuScene::MenuType::MENU_CONSENT);
}

void UIManager::SetAllowScreenSleep(bool value) {
    engine::Screen::SetSleepTimeout(value ? engine::Screen::SYSTEM_SETTING : engine::Screen::NEVER_SLEEP);
}

void UIManager::Quit() {
    if (Game* game = Game::Instance()) game->Quit();
}
