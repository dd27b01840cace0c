#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

// Reading one entry of a section object's properties into an editor field. A section file edited by hand may hold
// text that is no number: the field then keeps its value and the designer is told which object and entry.
namespace editor_property {

inline void Refuse(const engine::SceneObject& owner, std::size_t index, std::string_view text, std::string_view kind) {
    engine::Log::Warning("[LevelEditor] \"" + owner.Path() + "\" property " + std::to_string(index) + " \"" +
                         std::string(text) + "\" is not " + std::string(kind) + "; the value is kept");
}

inline void ReadFloat(const engine::SceneObject& owner, const std::vector<std::string>& properties, std::size_t index,
                      float& value) {
    if (index >= properties.size()) return;
    if (const auto parsed = engine::Invariant::ParseFloat(properties[index])) {
        value = *parsed;
    } else {
        Refuse(owner, index, properties[index], "a number");
    }
}

inline void ReadInt(const engine::SceneObject& owner, const std::vector<std::string>& properties, std::size_t index,
                    int& value) {
    if (index >= properties.size()) return;
    if (const auto parsed = engine::Invariant::ParseInt(properties[index])) {
        value = *parsed;
    } else {
        Refuse(owner, index, properties[index], "a whole number");
    }
}

}  // namespace editor_property
