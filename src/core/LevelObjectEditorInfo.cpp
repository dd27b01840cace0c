/*
 * Keeps an editor object's definition, tag and world-space display box in step with its transform.
 * Init stores the definition through InitShape and takes a first matrix, but leaves the box alone;
 * Update refreshes the matrix and then rebuilds the box from it, and GetDisplayRange hands out the
 * last result.
 */
#include "core/LevelObjectEditorInfo.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

void LevelObjectEditorInfo::Init(std::shared_ptr<const ObjectDef> definition, std::string_view sectionObjectTag,
                                 std::string_view tagOverride) {
    InitShape(std::move(definition));
    matrix = GetTransform().LocalToWorld();
    objectTag = std::string(tagOverride.empty() ? sectionObjectTag : tagOverride);
}

void LevelObjectEditorInfo::Load(const std::vector<std::string>& sectionProperties) { (void)sectionProperties; }

std::optional<std::vector<std::string>> LevelObjectEditorInfo::Save() { return std::nullopt; }

void LevelObjectEditorInfo::InitShape(std::shared_ptr<const ObjectDef> definition) {
    objectDef = std::move(definition);
    // Points into the definition that objectDef keeps alive, so the two must change together.
    shapeDefs = objectDef != nullptr && !objectDef->shapes.empty() ? &objectDef->shapes : nullptr;
}

void LevelObjectEditorInfo::Refresh() {}

void LevelObjectEditorInfo::Update() {
    matrix = GetTransform().LocalToWorld();
    UpdateDisplayRange();
}

void LevelObjectEditorInfo::UpdateDisplayRange() {
    // Without shapes there is nothing to frame but the object's own point.
    if (objectDef == nullptr || shapeDefs == nullptr) {
        const engine::Vector3 at = GetTransform().Position();
        minDisplay = maxDisplay = {at.x, at.y};
        return;
    }
    const physics::Vector2 lo = objectDef->minDisplay;
    const physics::Vector2 hi = objectDef->maxDisplay;
    const engine::Vector3 corners[4] = {
        matrix.MultiplyPoint({lo.x, lo.y, 0.0f}), matrix.MultiplyPoint({hi.x, lo.y, 0.0f}),
        matrix.MultiplyPoint({hi.x, hi.y, 0.0f}), matrix.MultiplyPoint({lo.x, hi.y, 0.0f})};
    // Starting from a real corner keeps the origin out of the box. All four corners count because
    // of rotation: a local box (0,0)-(2,1) turned 90 degrees counterclockwise spans (-1,0)-(0,2).
    minDisplay = maxDisplay = {corners[0].x, corners[0].y};
    for (const engine::Vector3& corner : corners) {
        minDisplay = physics::Min(minDisplay, {corner.x, corner.y});
        maxDisplay = physics::Max(maxDisplay, {corner.x, corner.y});
    }
}

void LevelObjectEditorInfo::GetDisplayRange(physics::Vector2& min, physics::Vector2& max) const {
    min = minDisplay;
    max = maxDisplay;
}
