/*
 * Turns a component's local box into world corners and an upright screen box. Each question can be
 * asked of the object itself or of a canvas walk's state, which spares working out the matrix and
 * box again; both ways end in the same corner and bounds helpers, so they agree.
 */
#include "engine/ui/UIComponent.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// A corner of a box at z 0 in the world: Matrix4x4::MultiplyPoint's sums, worked here so that the corners of
// every graphic of a menu, every frame, cost no calls.
inline Vector3 Apply(const Matrix4x4& m, float x, float y) {
    const float z = 0.0f;
    return {m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12], m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13],
            m.m[2] * x + m.m[6] * y + m.m[10] * z + m.m[14]};
}

std::array<Vector3, 4> Corners(const engine::Rect& r, const Matrix4x4& m) {
    return {Apply(m, r.x, r.y), Apply(m, r.x, r.y + r.height), Apply(m, r.x + r.width, r.y + r.height),
            Apply(m, r.x + r.width, r.y)};
}

// Starts from a real corner, not zero, so a box far from the origin is not stretched to it. A 100
// by 20 box at the origin turned a quarter counter-clockwise gives x -20, y 0, width 20, height
// 100.
engine::Rect Bounds(const std::array<Vector3, 4>& corners) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

std::array<Vector3, 4> UIComponent::WorldCorners() const {
    const RectTransform* box = Rect();
    if (box == nullptr) return {};
    return Corners(box->LocalRect(), Owner().GetTransform().LocalToWorld());
}

std::array<Vector3, 4> UIComponent::WorldCorners(const UIWalkState& state) const {
    if (state.world == nullptr || state.rect == nullptr) return WorldCorners();
    if (Rect() == nullptr) return {};
    return Corners(*state.rect, *state.world);
}

engine::Rect UIComponent::ScreenRect() const {
    if (Rect() == nullptr) return {};
    return Bounds(WorldCorners());
}

engine::Rect UIComponent::ScreenRect(const UIWalkState& state) const {
    // The walk's ready screen box counts only when its matrix and rect are set too; otherwise the
    // object is asked.
    if (state.world == nullptr || state.rect == nullptr) return ScreenRect();
    if (Rect() == nullptr) return {};
    if (state.screenRect != nullptr) return *state.screenRect;
    return ScreenBox(*state.rect, *state.world);
}

engine::Rect UIComponent::ScreenBox(const engine::Rect& r, const Matrix4x4& m) { return Bounds(Corners(r, m)); }

// Const for the component, yet it may add a transform to the owner.
RectTransform& UIComponent::EnsureRect() const {
    RectTransform* box = Owner().GetRectTransform();
    return box != nullptr ? *box : Owner().AddRectTransform();
}

}  // namespace engine
