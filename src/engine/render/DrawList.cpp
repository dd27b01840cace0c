/*
 * Answers questions about recorded draw commands and keeps them in drawing order with the render
 * textures they use. Bounds is the base of the geometry: Center and TopmostAt both work from it.
 * SharedText lets commands share one string, copying on write when somebody else still holds it.
 * Pointers and references handed out by DrawList point into its vector, so adding or clearing
 * commands can leave them dangling.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

namespace {
const std::string MIX_RATIO = "_MixRatio";
const std::string MIX_COLOR = "_MixColor";
}  // namespace

SharedText::SharedText(std::string text) {
    if (!text.empty()) held = std::make_shared<std::string>(std::move(text));
}

void SharedText::Assign(std::string_view text) {
    // A count of 1 means this object is the sole holder, so refilling in place changes no recorded
    // command. When the text is shared, the old string stays with the commands and this object
    // moves to another one, or to none for an empty text.
    if (held && held.use_count() == 1) {
        held->assign(text);
    } else if (text.empty()) {
        held.reset();
    } else {
        held = std::make_shared<std::string>(text);
    }
}

const std::string& SharedText::str() const {
    static const std::string empty;
    return held ? *held : empty;
}

DrawRect DrawCommand::Bounds() const {
    if (kind == Kind::LINE) {
        if (points.empty()) return {};
        float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
        for (const DrawPoint& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Half the wider end is added on all sides: points (10, 20) and (30, 20) with width 4 give
        // x 8, y 18, width 24, height 4. Without it a level line would have no height and Contains
        // would never hit it.
        const float half = std::max(startWidth, endWidth) * 0.5f;
        return {minX - half, minY - half, maxX - minX + 2 * half, maxY - minY + 2 * half};
    }
    if (kind == Kind::CLEAR) return viewport;
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const DrawPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

DrawPoint DrawCommand::Center() const {
    const DrawRect box = Bounds();
    return {box.x + box.width * 0.5f, box.y + box.height * 0.5f};
}

Vector4 DrawCommand::ShaderVector(const std::string& name) const {
    // The count check tells a vector the material sets to zero from one it lacks; just the second
    // falls through to the globals.
    if (material && material->Vectors().count(name)) return material->GetVector(name);
    if (globals) {
        if (auto found = globals->find(name); found != globals->end()) return found->second;
    }
    return {0, 0, 0, 0};
}

float DrawCommand::MixRatio() const {
    if (!material) return 0.0f;
    const float ratio = material->GetFloat(MIX_RATIO, 0.0f);
    return ratio > 0.0f ? std::min(ratio, 1.0f) : 0.0f;  // NaN reads as no mix
}

Color DrawCommand::MixColor() const { return material ? material->GetColor(MIX_COLOR) : Color::White(); }

void DrawList::AddTarget(std::shared_ptr<const Texture> target) {
    // Targets are unique by id, so adding a texture again for another camera has no effect.
    if (!target || FindTarget(target->Id()) != nullptr) return;
    targets.push_back(std::move(target));
}

const Texture* DrawList::FindTarget(std::uint64_t id) const {
    for (const auto& target : targets) {
        if (target->Id() == id) return target.get();
    }
    return nullptr;
}

DrawCommand& DrawList::Add(DrawCommand command) {
    commands.push_back(std::move(command));
    return commands.back();
}

std::vector<const DrawCommand*> DrawList::ByObject(const std::string& object) const {
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& command : commands) {
        if (command.object == object) found.push_back(&command);
    }
    return found;
}

const DrawCommand* DrawList::FirstByObject(const std::string& object) const {
    for (const DrawCommand& command : commands) {
        if (command.object == object) return &command;
    }
    return nullptr;
}

const DrawCommand* DrawList::TopmostAt(DrawPoint point, std::uint64_t target) const {
    // Later commands cover earlier ones, so the search runs from the back. The hit test uses the
    // bounding box, so a point in the empty corner of an ellipse's box still counts.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        if (it->target != target) continue;
        if (it->clip && !it->clip->Contains(point)) continue;
        if (it->Bounds().Contains(point)) return &*it;
    }
    return nullptr;
}

int DrawList::IndexOf(const DrawCommand* command) const {
    // The range check comes before the subtraction, which has meaning just for elements of the
    // same vector. A command copied out of the list gives -1.
    if (command == nullptr || commands.empty() || command < &commands.front() || command > &commands.back()) return -1;
    return static_cast<int>(command - &commands.front());
}

}  // namespace engine
