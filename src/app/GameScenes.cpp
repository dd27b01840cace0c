#include "GameScenes.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "core/BootLoader.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace {

constexpr const char* BOOT_SCENE = "Scenes/Boot";
constexpr const char* GAME_SCENE = "Scenes/Game";

bool CarriesBootLoader(const nlohmann::json& root) {
    const auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    for (const auto& component : *components) {
        if (component.is_object() && component.value("type", std::string()) == "BootLoader") return true;
    }
    return false;
}

}  // namespace

void BuildSceneFromAsset(std::string_view asset, bool withBootLoader) {
    const std::string path(asset);
    auto document = engine::Resources::LoadJson(path, "Scene");
    if (!document) {
        engine::Log::Error("[GameScenes] No scene \"" + path + "\"");
        return;
    }
    const auto roots = document->find("roots");
    if (roots == document->end() || !roots->is_array()) {
        engine::Log::Error("[GameScenes] \"" + path + "\" has no roots");
        return;
    }
    // In file order: each wakes as soon as it is made, so an object that looks others up comes after them.
    for (const auto& root : *roots) {
        if (!withBootLoader && CarriesBootLoader(root)) continue;
        // A root may be a template of its own ({"template": "UI/UIRoot"}), made as that template makes it.
        if (const auto templatePath = root.find("template"); templatePath != root.end() && templatePath->is_string()) {
            engine::Template::Instantiate(templatePath->get<std::string>());
            continue;
        }
        try {
            if (auto tree = engine::Template::FromJson(nlohmann::json{{"$type", "Template"}, {"root", root}})) {
                tree->Instantiate();
            }
        } catch (const std::exception& e) {
            engine::Log::Error("[GameScenes] A root of \"" + path + "\" is malformed: " + e.what());
        }
    }
}

void RegisterGameScenes(bool withBootLoaders) {
    // The loaders bring each other's scene in; without them each scene is loaded by whoever wants it.
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.RegisterBuilder("boot", [withBootLoaders](engine::Scene&) { BuildSceneFromAsset(BOOT_SCENE, withBootLoaders); });
    scenes.RegisterBuilder("game", [withBootLoaders](engine::Scene&) { BuildSceneFromAsset(GAME_SCENE, withBootLoaders); });
}
