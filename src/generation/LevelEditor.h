#pragma once

#include <string>
#include <string_view>

class LevelObjectEditorInfo;

namespace engine {
class SceneObject;
}

// The level-editor component of a section object's kind: the one registered as the kind's name followed by
// "EditorInfo" ("HopperEnemy" has "HopperEnemyEditorInfo"). Kinds without one keep no section properties a
// designer sets.
namespace level_editor {

std::string EditorInfoTypeOf(std::string_view kind);
// The kind's component added to the object; null when the kind has none.
LevelObjectEditorInfo* AddEditorInfo(engine::SceneObject& object, std::string_view kind);

}  // namespace level_editor
