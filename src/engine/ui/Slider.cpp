/*
 * Turns a pointer position into a value between two limits and shows that value through the
 * anchors of a fill and a handle. A press starts tracking and moves the value at once, drags
 * follow while tracking lasts, and the release ends it and reports the final value. Pointer moves
 * go through SetValue, which limits the value and notifies; the parts are placed from it in the
 * layout pass.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {

float Slider::Clamp(float v) const {
    // Sorted because std::clamp needs the lower bound first. The limits may be given in reverse:
    // with minValue 10 and maxValue 0, the value 10 is at the start and 0 at the end.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

void Slider::SetValue(float v) {
    const float next = Clamp(v);
    // Compared after limiting and rounding, so with whole numbers a drag from 3.1 to 3.4 stays at
    // 3 and notifies nobody. The value is stored before the call, so listeners that read it see
    // the new one.
    if (next == value) return;
    value = next;
    onValueChanged.Invoke(Owner(), value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide zero by zero, so they read as the start.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

// The parts' anchors are fractions of their parent's box, so measuring in that same box makes them
// land under the pointer. In a box 200 wide with its left edge at -100, a local x of 50 gives 150
// / 200 = 0.75, or 0.25 from right to left.
void Slider::MoveTo(Vector2 screenPoint) {
    // Along the area the fill or handle moves in (their parent), else the slider's own box.
    const SceneObject* areaObject = fill ? fill->Parent() : handle ? handle->Parent() : &Owner();
    const RectTransform* area = areaObject != nullptr ? areaObject->GetRectTransform() : nullptr;
    if (area == nullptr) return;
    const Vector3 local = areaObject->GetTransform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
    const engine::Rect r = area->LocalRect();
    const bool horizontal = direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT;
    const float span = horizontal ? r.width : r.height;
    if (span <= 0.0f) return;
    float t = horizontal ? (local.x - r.x) / span : (local.y - r.y) / span;
    if (direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    tracking = IsInteractable();
    if (tracking) MoveTo(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    // Being locked in mid-drag stops the movement but not the tracking, so the release still
    // raises onEndDrag.
    if (tracking && IsInteractable()) MoveTo(e.position);
}

void Slider::OnPointerUp(const PointerEvent& e) {
    Selectable::OnPointerUp(e);
    // A press that was refused never started tracking, so its release reports nothing.
    if (!tracking) return;
    tracking = false;
    onEndDrag.Invoke(Owner(), value);
}

void Slider::OnCanvasLayout() {
    Selectable::OnCanvasLayout();
    if (!partsBound) {
        fill = fillPath.empty() ? nullptr : FindNamed(fillPath, "fillRect");
        handle = handlePath.empty() ? nullptr : FindNamed(handlePath, "handleRect");
        partsBound = true;
    }
    // The fill runs from the start to the value, the handle sits on it: both by their anchors.
    const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    const bool horizontal = direction == Direction::LEFT_TO_RIGHT || direction == Direction::RIGHT_TO_LEFT;
    const bool reversed = direction == Direction::RIGHT_TO_LEFT || direction == Direction::TOP_TO_BOTTOM;
    const int axis = horizontal ? 0 : 1;
    // Writes only the anchor along the slider's axis; the cross axis keeps its layout. At t 0.25
    // the fill spans 0 to 0.25 and the handle sits at 0.25; reversed, the fill spans 0.75 to 1 and
    // the handle sits at 0.75.
    auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* box = fill ? fill->GetRectTransform() : nullptr) {
        set(box->anchorMin, reversed ? 1.0f - t : 0.0f);
        set(box->anchorMax, reversed ? 1.0f : t);
    }
    if (RectTransform* box = handle ? handle->GetRectTransform() : nullptr) {
        set(box->anchorMin, reversed ? 1.0f - t : t);
        set(box->anchorMax, reversed ? 1.0f - t : t);
    }
}

void Slider::ReadFields(const nlohmann::json& fields) {
    Selectable::ReadFields(fields);
    minValue = fields.value("minValue", minValue);
    maxValue = fields.value("maxValue", maxValue);
    wholeNumbers = fields.value("wholeNumbers", wholeNumbers);
    const std::string d = fields.value("direction", std::string());
    if (d == "LeftToRight") direction = Direction::LEFT_TO_RIGHT;
    if (d == "RightToLeft") direction = Direction::RIGHT_TO_LEFT;
    if (d == "BottomToTop") direction = Direction::BOTTOM_TO_TOP;
    if (d == "TopToBottom") direction = Direction::TOP_TO_BOTTOM;
    // Read after the limits and wholeNumbers, which Clamp uses. It is assigned directly, so
    // loading notifies no listener.
    value = Clamp(fields.value("value", value));
    fillPath = fields.value("fillRect", fillPath);
    handlePath = fields.value("handleRect", handlePath);
    onValueChanged.SetBindings(UIHandlers::ReadBindings(fields, "onValueChanged"));
    onEndDrag.SetBindings(UIHandlers::ReadBindings(fields, "onEndDrag"));
}

}  // namespace engine
