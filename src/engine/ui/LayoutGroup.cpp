/*
 * Arranges child boxes in a row, a column or a grid, and sizes a box to its content. A layout pass
 * gives a group its own box, the group collects its children with LaidOut, and ArrangeIn works out
 * positions measured from the top-left corner, which Place turns into anchors and offsets.
 * PreferredSize repeats the same sums without moving anything, and ContentSizeFitter uses it to
 * set its own box. LaidOut refills one kept list, so its result holds only until the next call on
 * that group.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Anything but a list of at least two entries gives the fallback; callers pass the present value,
// so a missing key changes nothing.
Vector2 ReadPair(const nlohmann::json& fields, const char* key, Vector2 fallback) {
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() < 2) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

// Returns a copy, which the caller can keep while the group refills its own list.
std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const { return LaidOut(); }

const std::vector<RectTransform*>& LayoutGroup::LaidOut() const {
    laidOut.clear();
    const SceneObject& o = Owner();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject* child = o.Child(i);
        // Inactive children, those being destroyed and those without a box take no slot, so the
        // others close up over them.
        if (child->ActiveSelf() && !child->IsBeingDestroyed() && child->GetRectTransform() != nullptr) {
            laidOut.push_back(child->GetRectTransform());
        }
    }
    return laidOut;
}

engine::Rect LayoutGroup::OwnBox() const {
    const RectTransform* box = Rect();
    return box != nullptr ? box->LocalRect() : engine::Rect{};
}

void LayoutGroup::OnCanvasLayout() {
    EnsureRect();
    if (IsEnabled()) Arrange();
}

// The parent's box is handed in, so the group's own box is worked out from it. As in
// OnCanvasLayout, a disabled group still gets its box but leaves its children where they are.
void LayoutGroup::OnCanvasLayoutIn(const engine::Rect& parentBox) {
    const RectTransform& box = EnsureRect();
    if (IsEnabled()) ArrangeIn(box.LocalRectIn(parentBox));
}

// Takes x and y as distances right and down from the group's top-left corner to the child's. Both
// anchors go to that corner, so sizeDelta is the full size, and the offset runs to the pivot with
// y up: a 100 by 40 child with a centred pivot at x 10, y 20 gets (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size) {
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    child.anchoredPosition = {x + size.x * child.pivot.x, -(y + size.y * (1.0f - child.pivot.y))};
}

void LayoutGroup::ReadFields(const nlohmann::json& fields) {
    EnsureRect();
    // A list must hold exactly four numbers in the order left, right, top, bottom. In an object, a
    // side that is left out becomes 0 instead of keeping its earlier value.
    if (auto it = fields.find("padding"); it != fields.end()) {
        if (it->is_array() && it->size() == 4) {
            padding = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        } else if (it->is_object()) {
            padding = {it->value("left", 0.0f), it->value("right", 0.0f), it->value("top", 0.0f), it->value("bottom", 0.0f)};
        }
    }
    TextRenderer::ParseAlign(fields.value("childAlignment", std::string()), childAlignment);
}

// Adds lengths along the axis and takes the largest across it. Three children 100 wide with
// spacing 10 in a row need 300 + 20 = 320 plus the side padding.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const auto& children = LaidOut();
    const engine::Rect own = OwnBox();
    float along = 0.0f, across = 0.0f;
    for (const RectTransform* c : children) {
        const Vector2 s = c->SizeIn(own);
        along += vertical ? s.y : s.x;
        across = std::max(across, vertical ? s.x : s.y);
    }
    // Gaps lie only between children; the check for an empty list keeps size() - 1 from wrapping
    // round.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    return vertical ? Vector2{across + padding.left + padding.right, along + padding.top + padding.bottom}
                    : Vector2{along + padding.left + padding.right, across + padding.top + padding.bottom};
}

// Along the axis each child gets a slot, and control decides whether it fills that slot or keeps
// its size inside it. Across the axis a child is stretched only when control and expand are both
// set. The vertical flag only picks which side plays which part, so one loop serves rows and
// columns.
void HorizontalOrVerticalLayoutGroup::ArrangeIn(const engine::Rect& own) {
    const auto& children = LaidOut();
    if (children.empty()) return;
    // Placing the children changes none of the group's own box, which their sizes are taken in.
    const Vector2 box{own.width, own.height};
    const float spaceX = box.x - padding.left - padding.right;
    const float spaceY = box.y - padding.top - padding.bottom;
    const float spaceAlong = vertical ? spaceY : spaceX;
    const float spaceAcross = vertical ? spaceX : spaceY;
    const bool controlAlong = vertical ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical ? childForceExpandWidth : childForceExpandHeight;
    const float n = static_cast<float>(children.size());

    // Lengths along the axis: own sizes, or equal shares of the space when the group sizes and expands them.
    lengths.clear();
    float total = spacing * (n - 1.0f);
    for (const RectTransform* c : children) {
        const Vector2 s = c->SizeIn(own);
        lengths.push_back(vertical ? s.y : s.x);
        total += lengths.back();
    }
    float extra = 0.0f;  // per slot, when expanding spreads the slots over the space
    // Only spare room is shared out; children that are too long are not shrunk. Two children of 40
    // with spacing 10 in a space of 200 total 90, so each slot gains 55, and slots of 95 + 10 + 95
    // fill the space exactly.
    if (expandAlong && total < spaceAlong) {
        extra = (spaceAlong - total) / n;
        total = spaceAlong;
    }
    const int alongWhere = vertical ? Row() : Column();
    const int acrossWhere = vertical ? Column() : Row();
    // After expanding, the total equals the space, so no room is left over for the alignment to
    // share out here; it then acts inside each slot.
    float at = AlignOffset(spaceAlong, total, alongWhere);

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const Vector2 size = c.SizeIn(own);
        const float slot = lengths[i] + extra;
        const float length = controlAlong ? slot : lengths[i];
        const float ownAcross = vertical ? size.x : size.y;
        const float width = controlAcross && expandAcross ? spaceAcross : ownAcross;
        // A child that keeps its size sits in its slot where the alignment says.
        const float inSlot = AlignOffset(slot, length, alongWhere);
        const float across = AlignOffset(spaceAcross, width, acrossWhere);
        if (vertical) {
            Place(c, padding.left + across, padding.top + at + inSlot, {width, length});
        } else {
            Place(c, padding.left + at + inSlot, padding.top + across, {length, width});
        }
        // Advances by the slot and not by the child's length, so a child that keeps its size does
        // not pull the next one closer.
        at += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ReadFields(const nlohmann::json& fields) {
    LayoutGroup::ReadFields(fields);
    spacing = fields.value("spacing", spacing);
    childControlWidth = fields.value("childControlWidth", childControlWidth);
    childControlHeight = fields.value("childControlHeight", childControlHeight);
    childForceExpandWidth = fields.value("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = fields.value("childForceExpandHeight", childForceExpandHeight);
}

// Gives at least 1 whatever the settings, because callers divide by the result.
int GridLayoutGroup::Columns(std::size_t childCount) const {
    const int n = static_cast<int>(childCount);
    if (constraint == Constraint::FIXED_COLUMN_COUNT) return std::max(1, constraintCount);
    if (constraint == Constraint::FIXED_ROW_COUNT) {
        const int rows = std::max(1, constraintCount);
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2)
        // / 3 = 3 columns.
        return std::max(1, (n + rows - 1) / rows);
    }
    const RectTransform* box = Rect();
    const float space = (box != nullptr ? box->Size().x : 0.0f) - padding.left - padding.right;
    // The last column needs no gap after it, so one spacing is added to the space first: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra keeps rounding from
    // losing a column that fits exactly.
    const int fit = static_cast<int>(std::floor((space + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const std::size_t n = LaidOut().size();
    // Columns beyond the number of children are not counted, so two children in a grid of five
    // columns ask for the width of two. An empty grid asks for one column and no rows.
    const int columns = std::min<int>(Columns(n), std::max<int>(1, static_cast<int>(n)));
    const int rows = n == 0 ? 0 : static_cast<int>((n + columns - 1) / columns);
    return {padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

// The alignment moves the block of cells as a whole, so a last row that is not full starts at the
// block's left edge. The children's own sizes are not used: each is set to cellSize.
void GridLayoutGroup::ArrangeIn(const engine::Rect& own) {
    const auto& children = LaidOut();
    if (children.empty()) return;
    const int columns = std::min<int>(Columns(children.size()), static_cast<int>(children.size()));
    // Rounds up so that a partly filled last row counts: 7 children in 3 columns take 3 rows.
    const int rows = static_cast<int>((children.size() + columns - 1) / columns);
    const Vector2 box{own.width, own.height};
    const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float left = padding.left + AlignOffset(box.x - padding.left - padding.right, blockW, Column());
    const float top = padding.top + AlignOffset(box.y - padding.top - padding.bottom, blockH, Row());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, child 5 goes to column 2 of row 1, both counted from
        // 0.
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Place(*children[i], left + col * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y), cellSize);
    }
}

void GridLayoutGroup::ReadFields(const nlohmann::json& fields) {
    LayoutGroup::ReadFields(fields);
    cellSize = ReadPair(fields, "cellSize", cellSize);
    spacing = ReadPair(fields, "spacing", spacing);
    const std::string c = fields.value("constraint", std::string());
    if (c == "Flexible") constraint = Constraint::FLEXIBLE;
    if (c == "FixedColumnCount") constraint = Constraint::FIXED_COLUMN_COUNT;
    if (c == "FixedRowCount") constraint = Constraint::FIXED_ROW_COUNT;
    constraintCount = fields.value("constraintCount", constraintCount);
}

void ContentSizeFitter::OnCanvasLayout() {
    RectTransform& box = EnsureRect();
    if (!IsEnabled() || (!fitWidth && !fitHeight)) return;
    // Starts from the present size, so without a group or a text the sums below give back the same
    // sizeDelta. A group comes before a text when both are there.
    Vector2 wanted = box.Size();
    if (const LayoutGroup* group = GetComponent<LayoutGroup>()) {
        wanted = group->PreferredSize();
    } else if (const Text* text = GetComponent<Text>()) {
        wanted = {text->PreferredWidth(), text->PreferredHeight()};
    }
    // The anchored span stays; sizeDelta makes up the rest.
    const Vector2 span = box.Size() - box.sizeDelta;
    // For a box 300 wide with a sizeDelta of 100 the anchors span 200, so a wanted width of 260
    // gives a sizeDelta of 60.
    if (fitWidth) box.sizeDelta.x = wanted.x - span.x;
    if (fitHeight) box.sizeDelta.y = wanted.y - span.y;
}

// Unlike the groups' fields, a missing key does not keep the earlier setting: it turns fitting off
// for that axis, as does any word but "PreferredSize".
void ContentSizeFitter::ReadFields(const nlohmann::json& fields) {
    EnsureRect();
    fitWidth = fields.value("horizontalFit", std::string("Unconstrained")) == "PreferredSize";
    fitHeight = fields.value("verticalFit", std::string("Unconstrained")) == "PreferredSize";
}

}  // namespace engine
