#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// A designer's list of sections for a map; nothing reads it during a run.
struct MapSettingDef {
    static constexpr std::string_view TYPE_NAME = "MapSettingDef";
    static std::shared_ptr<MapSettingDef> FromJson(const nlohmann::json& document);

    std::vector<std::string> sectionNames;
};
