/*
 * Reads a section's width and save name, and marks its ends with two vertical lines on every
 * update.
 */
#include "generation/SectionEditorInfo.h"

#include <nlohmann/json.hpp>

#include "engine/render/DebugLines.h"

void SectionEditorInfo::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    width = fields.value("width", width);
    saveName = fields.value("saveName", saveName);
}

void SectionEditorInfo::Update() {
    const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    // The object's own position is not added, so the guides fit a root at x 0.
    engine::DebugLines::Draw({0.0f, -GUIDE_REACH, 0.0f}, {0.0f, GUIDE_REACH, 0.0f}, blue);
    engine::DebugLines::Draw({width, -GUIDE_REACH, 0.0f}, {width, GUIDE_REACH, 0.0f}, blue);
}
