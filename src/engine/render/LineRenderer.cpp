/*
 * Keeps a polyline's points and, in Draw, turns them into one LINE command in the view's pixels.
 * ReadFields fills the same points, widths and colours from JSON, after the base class has read
 * its own fields. Indices out of range are ignored on writing and read as the zero vector.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"

namespace engine {

// A negative count empties the line; without the clamp the cast would ask for an enormous size.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < PositionCount()) positions[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[index] : Vector3{};
}

void LineRenderer::Draw(const CameraView& view, std::vector<DrawCommand>& out) const {
    if (positions.size() < 2) return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::LINE;
    const Matrix4x4 world = Owner().GetTransform().LocalToWorld();
    for (const Vector3& p : positions) command.points.push_back(view.ToPixels(useWorldSpace ? p : world.MultiplyPoint(p)));
    // Closing the loop repeats the first point after conversion, so the stored positions and their
    // count stay as they were.
    if (loop) command.points.push_back(command.points.front());
    command.startWidth = startWidth * view.PixelsPerUnit();
    command.endWidth = endWidth * view.PixelsPerUnit();
    // Width must already be in pixels here, since Bounds widens the box by it. A line outside the
    // view returns before Stamp and adds nothing.
    if (!view.Overlaps(command.Bounds())) return;
    Stamp(command, view);
    command.color = startColor;
    command.endColor = endColor;
    out.push_back(std::move(command));
}

void LineRenderer::ReadFields(const nlohmann::json& fields) {
    Renderer::ReadFields(fields);
    if (auto found = fields.find("positions"); found != fields.end() && found->is_array()) {
        positions.clear();
        for (const auto& point : *found) {
            // Points with fewer than two numbers are skipped, so later ones move down an index; a
            // missing z reads as 0.
            if (point.is_array() && point.size() >= 2) {
                positions.push_back({point[0].get<float>(), point[1].get<float>(), point.size() > 2 ? point[2].get<float>() : 0.0f});
            }
        }
    }
    useWorldSpace = fields.value("useWorldSpace", useWorldSpace);
    loop = fields.value("loop", loop);
    // The shared width goes first so that the specific fields can override it: width 0.2 with
    // endWidth 0.05 gives 0.2 at the start and 0.05 at the end. The colours below follow the same
    // order.
    startWidth = endWidth = fields.value("width", startWidth);
    startWidth = fields.value("startWidth", startWidth);
    endWidth = fields.value("endWidth", endWidth);
    if (auto found = fields.find("color"); found != fields.end()) startColor = endColor = ColorFromJson(*found);
    if (auto found = fields.find("startColor"); found != fields.end()) startColor = ColorFromJson(*found);
    if (auto found = fields.find("endColor"); found != fields.end()) endColor = ColorFromJson(*found);
}

}  // namespace engine
