#pragma once

#include <array>
#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Component.h"
#include "engine/math/Rect.h"
#include "engine/scene/RectTransform.h"
#include "engine/math/Vector2.h"

namespace engine {

// A touch as the widgets see it, in screen pixels (y up).
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;
    Vector2 delta;          // since the finger's previous record
    Vector2 pressPosition;  // where the finger went down
};

// What the tree above an object says about it while a canvas is walked: the canvas groups' alpha,
// whether touches and presses get through them, and the clip of the masks above it (screen pixels, y up).
struct UIWalkState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
    float scale = 1.0f;   // canvas units to screen pixels
    float screenHeight = 0.0f;
    // The walked object's local-to-world matrix and box in its own space, when the walk has worked them
    // out on its way down (null otherwise: ask the object).
    const Matrix4x4* world = nullptr;
    const Rect* rect = nullptr;
    const Rect* screenRect = nullptr;  // the box on the screen (ScreenRect), when the walk has it
};

// The base of the UI toolkit's components: a hook in the canvas's layout pass (before the object's
// children are placed) and the touch callbacks the event system sends.
class UIComponent : public Component {
public:
    RectTransform* Rect() const { return Owner().GetRectTransform(); }
    // The object's box in screen pixels (y up), from its world corners.
    engine::Rect ScreenRect() const;
    // The box's corners in world space (bottom-left, top-left, top-right, bottom-right), through one walk
    // up the parents rather than one a corner.
    std::array<Vector3, 4> WorldCorners() const;
    // The same from what a canvas walk has worked out for this object, when it has.
    std::array<Vector3, 4> WorldCorners(const UIWalkState& state) const;
    engine::Rect ScreenRect(const UIWalkState& state) const;
    // The screen box of a box in its own space under a local-to-world matrix.
    static engine::Rect ScreenBox(const engine::Rect& box, const Matrix4x4& world);

    // Called on every active object of a canvas, parents first, while the canvas lays itself out.
    virtual void OnCanvasLayout() {}
    // The same from a canvas that has the parent's box at hand (its own box is worked out in it).
    virtual void OnCanvasLayoutIn(const engine::Rect& parentBox) {
        (void)parentBox;
        OnCanvasLayout();
    }
    // Which touches this component takes when one lands on it or below it.
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    virtual void OnBeginDrag(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
    virtual void OnEndDrag(const PointerEvent& e) { (void)e; }

protected:
    // Widgets need a box; one is added when a template or code gives a widget to an object without one.
    RectTransform& EnsureRect() const;
};

}  // namespace engine
