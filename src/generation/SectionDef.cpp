/*
 * Fetches a section by name and turns its JSON into a SectionDef. FromJson fills in the width and
 * the objects, and Load adds the name afterwards.
 */
#include "generation/SectionDef.h"

#include <nlohmann/json.hpp>

#include "core/ObjectDef.h"
#include "engine/resources/Resources.h"

std::shared_ptr<SectionDef> SectionDef::FromJson(const nlohmann::json& document) {
    auto section = std::make_shared<SectionDef>();
    section->width = document.value("width", section->width);
    // A missing or null list gives a section without objects that still has its width.
    if (const auto list = document.find("objects"); list != document.end() && !list->is_null()) {
        for (const nlohmann::json& entry : *list) {
            // Made anew for each entry, so a member one entry leaves out takes its default, not
            // the previous entry's value.
            SectionObjectDef object;
            object.name = entry.value("name", object.name);
            object.position = ObjectDef::ReadVector(entry, "position", object.position);
            object.scale = ObjectDef::ReadVector(entry, "scale", object.scale);
            object.rotation = entry.value("rotation", object.rotation);
            object.layer = entry.value("layer", object.layer);
            object.objectTag = entry.value("objectTag", object.objectTag);
            object.properties = entry.value("properties", object.properties);
            section->objects.push_back(std::move(object));
        }
    }
    return section;
}

std::shared_ptr<SectionDef> SectionDef::Load(std::string_view name) {
    auto section = engine::Resources::Load<SectionDef>(FOLDER + std::string(name));
    // A failed load skips this and returns null to the caller.
    if (section) section->name = name;
    return section;
}
