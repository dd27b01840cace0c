#include "engine/ui/UIComponent.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

std::array<Vector3, 4> UIComponent::WorldCorners() const {
    const RectTransform* box = Rect();
    if (box == nullptr) return {};
    const engine::Rect r = box->LocalRect();
    const Matrix4x4 m = Owner().GetTransform().LocalToWorld();
    return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0}),
            m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0})};
}

engine::Rect UIComponent::ScreenRect() const {
    const RectTransform* box = Rect();
    if (box == nullptr) return {};
    const auto corners = WorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

RectTransform& UIComponent::EnsureRect() const {
    RectTransform* box = Owner().GetRectTransform();
    return box != nullptr ? *box : Owner().AddRectTransform();
}

}  // namespace engine
