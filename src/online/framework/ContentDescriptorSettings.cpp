/*
 * Reads the descriptor password from a JSON data record through the resource system. Load returns
 * a copy of the record, and both a missing record and an unusable member lead to an empty password
 * instead of an exception.
 */
#include "online/framework/ContentDescriptorSettings.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

ContentDescriptorSettings ContentDescriptorSettings::FromJson(const nlohmann::json& json) {
    ContentDescriptorSettings settings;
    if (!json.is_object()) return settings;
    const auto it = json.find("password");
    // A password of another JSON kind, such as a number, is ignored.
    if (it != json.end() && it->is_string()) settings.password = it->get<std::string>();
    return settings;
}

ContentDescriptorSettings ContentDescriptorSettings::Load(std::string_view path) {
    if (std::shared_ptr<ContentDescriptorSettings> record = engine::Resources::Load<ContentDescriptorSettings>(path))
        return *record;
    engine::Log::Error("[SkerraWrapper] Missing content descriptor settings " + std::string(path));
    return {};
}
