/*
 * Scrolling works by adding offsets to the content's anchored position, after measuring content
 * and viewport as two rectangles in the viewport's own space. A drag and a set normalized position
 * both note the position before the change, shift the content, then end in Moved, which clamps and
 * tells the listeners. The parts come from their paths on the first layout pass unless a setter
 * was called earlier, and until there is a content the moves do nothing.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

RectTransform* ScrollRect::Content() const { return content ? content->GetRectTransform() : nullptr; }

RectTransform* ScrollRect::Viewport() const {
    return viewport ? viewport->GetRectTransform() : Owner().GetRectTransform();
}

// Marks the parts as bound, so that the next layout pass does not overwrite this object with one
// looked up by path.
void ScrollRect::SetContent(SceneObject* value) {
    content = value;
    partsBound = true;
}

void ScrollRect::SetViewport(SceneObject* value) {
    viewport = value;
    partsBound = true;
}

bool ScrollRect::Bounds(engine::Rect& contentBox, engine::Rect& view) const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr) return false;
    // Where the content's corners are now, from its box numbers (its transform may be a pass behind).
    c->ApplyLayout();
    const Transform& vt = v->Owner().GetTransform();
    const auto corners = c->WorldCorners();
    // Two opposite corners are enough for the box. Taking the minimum and the absolute difference
    // keeps the size positive even when a negative scale swaps them.
    const Vector3 lo = vt.InverseTransformPoint(corners[0]);
    const Vector3 hi = vt.InverseTransformPoint(corners[2]);
    contentBox = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    view = v->LocalRect();
    return true;
}

// The share of the overflow that lies before the view. Content 300 high at y -150 in a view 100
// high at y 0 has 200 to spare and reads 150 / 200 = 0.75. An axis on which the content fits has
// nothing to divide by and reads as resting at the top-left: x 0, y 1.
Vector2 ScrollRect::NormalizedPosition() const {
    engine::Rect c, v;
    if (!Bounds(c, v)) return {};
    const float freeX = c.width - v.width, freeY = c.height - v.height;
    const float x = freeX > 0.0f ? (v.x - c.x) / freeX : 0.0f;
    const float y = freeY > 0.0f ? (v.y - c.y) / freeY : 1.0f;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    engine::Rect c, v;
    RectTransform* box = Content();
    if (!Bounds(c, v) || box == nullptr) return;
    const Vector2 before = NormalizedPosition();
    const float freeX = c.width - v.width, freeY = c.height - v.height;
    // Works back from the position to where the content's low edge must lie, and adds the
    // difference from where it is. With 200 to spare and the view at 0, y 1 puts that edge at
    // -200, so the top edges meet. An axis without overflow is left alone.
    if (freeX > 0.0f) box->anchoredPosition.x += (v.x - freeX * std::clamp(position.x, 0.0f, 1.0f)) - c.x;
    if (freeY > 0.0f) box->anchoredPosition.y += (v.y - freeY * std::clamp(position.y, 0.0f, 1.0f)) - c.y;
    Moved(before);
}

void ScrollRect::Clamp() {
    engine::Rect c, v;
    RectTransform* box = Content();
    if (movementType != MovementType::CLAMPED || !Bounds(c, v) || box == nullptr) return;
    // Content smaller than the view stays at its top-left; larger content covers the view edge to edge.
    auto fit = [](float cMin, float cSize, float vMin, float vSize, bool fromMax) {
        // With fromMax the far edges are lined up, which is the top for y since y runs up: content
        // from 0 to 60 in a view from 0 to 100 moves by 40.
        if (cSize <= vSize) return fromMax ? (vMin + vSize) - (cMin + cSize) : vMin - cMin;
        // Larger content can leave a gap at one end only, so at most one of these two tests holds.
        if (cMin > vMin) return vMin - cMin;
        if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
        return 0.0f;
    };
    box->anchoredPosition.x += fit(c.x, c.width, v.x, v.width, false);
    box->anchoredPosition.y += fit(c.y, c.height, v.y, v.height, true);
}

// Clamping comes before the second reading, so a drag that pushes against an edge and is fully
// undone tells nobody.
void ScrollRect::Moved(Vector2 before) {
    Clamp();
    const Vector2 now = NormalizedPosition();
    if (now.x != before.x || now.y != before.y) onValueChanged.Invoke(Owner(), now);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* box = Content();
    if (box == nullptr || !IsActiveAndEnabled()) return;
    const Vector2 before = NormalizedPosition();
    // The finger moves in screen pixels; the content moves in its parent's units.
    const Vector3 scale = box->Owner().Parent() != nullptr ? box->Owner().Parent()->GetTransform().LossyScale()
                                                          : Vector3::One();
    // A drag of 30 pixels under a parent scaled by 1.5 moves the content 20 units. A zero scale is
    // skipped because it can't be divided by.
    if (horizontal && scale.x != 0.0f) box->anchoredPosition.x += e.delta.x / scale.x;
    if (vertical && scale.y != 0.0f) box->anchoredPosition.y += e.delta.y / scale.y;
    Moved(before);
}

void ScrollRect::OnCanvasLayout() {
    EnsureRect();
    if (partsBound) return;
    // Set before the lookup, so a path that leads nowhere is logged once and not on every pass.
    partsBound = true;
    auto find = [&](const std::string& path, const char* field) -> SceneObject* {
        if (path.empty()) return nullptr;
        SceneObject* found = UIHandlers::Resolve(Owner(), path);
        if (found == nullptr) Log::Warning("[UI] \"" + Owner().Path() + "\": no " + field + " at \"" + path + "\"");
        return found;
    };
    content = find(contentPath, "content");
    viewport = find(viewportPath, "viewport");
}

void ScrollRect::ReadFields(const nlohmann::json& fields) {
    EnsureRect();
    contentPath = fields.value("content", contentPath);
    viewportPath = fields.value("viewport", viewportPath);
    horizontal = fields.value("horizontal", horizontal);
    vertical = fields.value("vertical", vertical);
    const std::string m = fields.value("movementType", std::string());
    if (m == "Unrestricted") movementType = MovementType::UNRESTRICTED;
    // "Elastic" is accepted but behaves as clamped. Any other text leaves the movement type as it
    // was.
    if (m == "Clamped" || m == "Elastic") movementType = MovementType::CLAMPED;
    onValueChanged.SetBindings(UIHandlers::ReadBindings(fields, "onValueChanged"));
}

}  // namespace engine
