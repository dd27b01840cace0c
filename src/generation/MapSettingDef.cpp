/*
 * Reads the section list from JSON; a missing key leaves it empty, a value of another type throws.
 */
#include "generation/MapSettingDef.h"

#include <nlohmann/json.hpp>

std::shared_ptr<MapSettingDef> MapSettingDef::FromJson(const nlohmann::json& document) {
    auto def = std::make_shared<MapSettingDef>();
    def->sectionNames = document.value("sectionNames", def->sectionNames);
    return def;
}
