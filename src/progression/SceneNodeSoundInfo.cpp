/*
 * Reads the base fields first, then the sound id; a missing or non-integer "sfx" leaves the sound
 * unchanged.
 */
#include "progression/SceneNodeSoundInfo.h"

#include <nlohmann/json.hpp>

void SceneNodeSoundInfo::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    if (const auto id = fields.find("sfx"); id != fields.end() && id->is_number_integer()) {
        sfx = static_cast<SoundDefine::SCENENODE>(id->get<int>());
    }
}
