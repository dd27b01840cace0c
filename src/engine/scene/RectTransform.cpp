/*
 * Turns anchors, pivot and size into boxes, corners and a transform position. Methods that take no
 * parent box fetch it first, and that box depends on the one above, so a call climbs until an
 * ancestor has no RectTransform. The variants ending in "In" skip that climb.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/SceneObject.h"

namespace engine {

// The pivot sits its fraction of the way between the offsets: 10 and 110 with pivot 0.5 give size
// 100 and position 60.
void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

Rect RectTransform::ParentRect() const {
    const SceneObject* parent = owner->Parent();
    const RectTransform* box = parent != nullptr ? parent->GetRectTransform() : nullptr;
    return box != nullptr ? box->LocalRect() : Rect{};
}

Vector2 RectTransform::Size() const { return SizeIn(ParentRect()); }

Rect RectTransform::LocalRect() const { return LocalRectIn(ParentRect()); }

// Equal anchors leave just sizeDelta; anchors 0 and 1 in an 800-wide parent with sizeDelta -20
// give 780.
Vector2 RectTransform::SizeIn(const Rect& parent) const {
    return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::LocalRectIn(const Rect& parent) const {
    const Vector2 size = SizeIn(parent);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    const Transform& t = owner->GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

void RectTransform::ApplyLayout() { ApplyLayoutIn(ParentRect()); }

void RectTransform::ApplyLayoutIn(const Rect& parent) {
    // The pivot's place between the anchors, in the parent's box.
    const float refX = parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    const float refY = parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    Transform& t = owner->GetTransform();
    // With parent.x -400, width 800 and both x anchors at 1, refX is 400, so an anchored x of -50
    // lands at 350.
    t.SetLocalPosition({refX + anchoredPosition.x, refY + anchoredPosition.y, t.LocalPosition().z});
}

}  // namespace engine
