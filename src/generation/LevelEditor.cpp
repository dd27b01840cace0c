/*
 * Finds the editor component of a kind by building its type name and asking the registry, then
 * makes one and hands it to the object. An unregistered name becomes an empty string on the way
 * and ends as null.
 */
#include "generation/LevelEditor.h"

#include <memory>

#include "core/LevelObjectEditorInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace level_editor {

std::string EditorInfoTypeOf(std::string_view kind) {
    std::string type = std::string(kind) + "EditorInfo";
    return engine::ComponentRegistry::Instance().Has(type) ? type : std::string();
}

LevelObjectEditorInfo* AddEditorInfo(engine::SceneObject& object, std::string_view kind) {
    const std::string type = EditorInfoTypeOf(kind);
    if (type.empty()) return nullptr;
    std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Instance().Create(type);
    // The type is checked while this function still owns the component, so one of another type is
    // freed here and never reaches the object.
    if (dynamic_cast<LevelObjectEditorInfo*>(made.get()) == nullptr) return nullptr;
    return static_cast<LevelObjectEditorInfo*>(object.AddComponent(std::move(made)));
}

}  // namespace level_editor
