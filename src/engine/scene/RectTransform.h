#pragma once

#include <array>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

// The layout box of a UI object, relative to its parent's box: anchors (fractions of the parent box),
// a position of the pivot relative to the anchors, a size added to the anchored span, and the pivot
// (a fraction of its own box). The UI toolkit drives the layout; this holds the numbers and the geometry.
class RectTransform {
public:
    explicit RectTransform(SceneObject& owner) : owner(&owner) {}

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    SceneObject& Owner() const { return *owner; }

    // Edge offsets from the anchors, as a designer sets them.
    Vector2 OffsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vector2 OffsetMax() const {
        return anchoredPosition + Vector2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
    }
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);

    // The parent's box, or a zero box for a root (a canvas sets its own size through sizeDelta).
    Rect ParentRect() const;
    Vector2 Size() const;
    // The box in the object's own space, the pivot at the origin.
    Rect LocalRect() const;
    // The same for a parent box given (a walk down the tree that has it saves asking the parents).
    Vector2 SizeIn(const Rect& parent) const;
    Rect LocalRectIn(const Rect& parent) const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // Places the owner's transform where the anchors and anchored position say (keeps its z).
    void ApplyLayout();
    void ApplyLayoutIn(const Rect& parent);

private:
    SceneObject* owner;
};

}  // namespace engine
