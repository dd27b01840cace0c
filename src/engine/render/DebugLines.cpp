/*
 * Collects world-space lines in one static list until Flush turns them into LINE commands for a
 * view. The on/off switch is separate state that neither Draw nor Flush reads. There is no locking
 * around either.
 */
#include "engine/render/DebugLines.h"

namespace engine {
namespace {

bool switchedOn = false;

}  // namespace

std::vector<DebugLines::Line>& DebugLines::Pending() {
    static std::vector<Line> lines;
    return lines;
}

void DebugLines::Draw(Vector3 from, Vector3 to, Color color) { Pending().push_back({from, to, color}); }

std::size_t DebugLines::PendingCount() { return Pending().size(); }

bool DebugLines::IsOn() { return switchedOn; }

void DebugLines::SetOn(bool on) { switchedOn = on; }

void DebugLines::Flush(const CameraView& view, DrawList& into) {
    for (const Line& line : Pending()) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::LINE;
        command.points = {view.ToPixels(line.from), view.ToPixels(line.to)};
        command.startWidth = command.endWidth = WIDTH_PIXELS;
        // The test comes after the points and width are set, because Bounds needs both. A line
        // outside the view adds no command.
        if (!view.Overlaps(command.Bounds())) continue;
        command.target = view.target;
        command.viewport = view.viewport;
        command.camera = view.camera;
        static const ObjectName name(OBJECT_NAME);
        command.object = name;
        command.color = command.endColor = line.color;
        into.Add(std::move(command));
    }
    // This also drops the lines that were culled, so a second Flush for another view would find
    // none.
    Pending().clear();
}

void DebugLines::Clear() { Pending().clear(); }

void DebugLines::ResetForTests() {
    Clear();
    switchedOn = false;
}

}  // namespace engine
