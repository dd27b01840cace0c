/*
 * Moves enemy settings between editor fields and two stored forms: JSON objects with named keys,
 * read by ReadFields, and section entries known only by position, read by Load and written by
 * Save. Each Save must list its values in the order its Load indexes them, or saved sections come
 * back with fields swapped. In both readers an absent value leaves the field alone.
 */
#include "generation/EnemyEditorInfo.h"

#include <nlohmann/json.hpp>

#include "generation/EditorPropertyText.h"

using engine::Invariant;

void MeetTimeEditorInfo::ReadFields(const nlohmann::json& fields) {
    LevelObjectEditorInfo::ReadFields(fields);
    // The present value is the fallback for a missing key. A key of the wrong kind makes json
    // throw here, while Load only warns.
    meetTimeOffset = fields.value("meetTimeOffset", meetTimeOffset);
}

void MeetTimeEditorInfo::Load(const std::vector<std::string>& sectionProperties) {
    editor_property::ReadFloat(Owner(), sectionProperties, 0, meetTimeOffset);
}

std::optional<std::vector<std::string>> MeetTimeEditorInfo::Save() {
    return std::vector<std::string>{Invariant::FormatFloat(meetTimeOffset)};
}

void JumperEnemyEditorInfo::ReadFields(const nlohmann::json& fields) {
    LevelObjectEditorInfo::ReadFields(fields);
    direction = static_cast<Direction>(fields.value("direction", static_cast<int>(direction)));
    meetTimeOffset = fields.value("meetTimeOffset", meetTimeOffset);
}

void JumperEnemyEditorInfo::Load(const std::vector<std::string>& sectionProperties) {
    // Starts from the present direction, so a missing or unreadable entry casts back to the same
    // value. With {"1"} the direction becomes UP and meetTimeOffset is untouched.
    int side = static_cast<int>(direction);
    editor_property::ReadInt(Owner(), sectionProperties, 0, side);
    direction = static_cast<Direction>(side);
    editor_property::ReadFloat(Owner(), sectionProperties, 1, meetTimeOffset);
}

std::optional<std::vector<std::string>> JumperEnemyEditorInfo::Save() {
    return std::vector<std::string>{Invariant::FormatInt(static_cast<int>(direction)),
                                    Invariant::FormatFloat(meetTimeOffset)};
}

void UFOPatrolEnemyEditorInfo::ReadFields(const nlohmann::json& fields) {
    LevelObjectEditorInfo::ReadFields(fields);
    meetTimeOffset = fields.value("meetTimeOffset", meetTimeOffset);
    DestPosX = fields.value("DestPosX", DestPosX);
    DestPosY = fields.value("DestPosY", DestPosY);
}

void UFOPatrolEnemyEditorInfo::Load(const std::vector<std::string>& sectionProperties) {
    editor_property::ReadFloat(Owner(), sectionProperties, 0, meetTimeOffset);
    // Each index is checked by itself: {"0.5", "12"} sets the offset and DestPosX and keeps
    // DestPosY.
    editor_property::ReadFloat(Owner(), sectionProperties, 1, DestPosX);
    editor_property::ReadFloat(Owner(), sectionProperties, 2, DestPosY);
}

std::optional<std::vector<std::string>> UFOPatrolEnemyEditorInfo::Save() {
    return std::vector<std::string>{Invariant::FormatFloat(meetTimeOffset), Invariant::FormatFloat(DestPosX),
                                    Invariant::FormatFloat(DestPosY)};
}
