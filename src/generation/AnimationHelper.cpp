/*
 * Builds an AnimationHelper from a parsed JSON document, keeping the default of each absent key
 * and throwing when the command list has the wrong shape.
 */
#include "generation/AnimationHelper.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

std::shared_ptr<AnimationHelper> AnimationHelper::FromJson(const nlohmann::json& document) {
    auto helper = std::make_shared<AnimationHelper>();
    // The fallback serves only an absent key: a value of another type, null included, throws the
    // JSON library's type error.
    helper->dataPath = document.value("dataPath", helper->dataPath);
    helper->controllerSubPath = document.value("controllerSubPath", helper->controllerSubPath);
    helper->overrideFolderPath = document.value("overrideFolderPath", helper->overrideFolderPath);
    helper->characterName = document.value("characterName", helper->characterName);
    helper->armatureName = document.value("armatureName", helper->armatureName);
    helper->templatePath = document.value("templatePath", helper->templatePath);
    if (const auto commands = document.find("commands"); commands != document.end()) {
        if (!commands->is_array()) throw std::runtime_error("commands is not a list");
        for (const nlohmann::json& entry : *commands) {
            if (!entry.is_object()) throw std::runtime_error("a command is not an object");
            // Filled in place; the reference holds only until the next emplace_back.
            Command& command = helper->commands.emplace_back();
            command.name = entry.value("name", command.name);
            command.data = entry.value("data", command.data);
        }
    }
    return helper;
}
