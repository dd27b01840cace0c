#pragma once

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace engine {

// Places the active children of its object in a row, a column or a grid, every layout pass. A child that
// is switched off leaves no gap: the others close up.
class LayoutGroup : public UIComponent {
public:
    using Align = DrawCommand::Align;
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };

    Padding padding;
    Align childAlignment = Align::UPPER_LEFT;

    // The children it places, in order: active ones with a box.
    std::vector<RectTransform*> LaidOutChildren() const;
    // The size the group needs for its children (a content fitter sizes the box to it).
    virtual Vector2 PreferredSize() const = 0;
    // Sets the children's boxes: top-left anchors, a size and a position inside the padded box.
    void Arrange() { ArrangeIn(OwnBox()); }
    // The same inside the group's own box, as worked out already.
    virtual void ArrangeIn(const engine::Rect& own) = 0;

    void OnCanvasLayout() override;
    void OnCanvasLayoutIn(const engine::Rect& parentBox) override;
    // "padding" ([left, right, top, bottom] or {"left"...}), "childAlignment" ("UpperLeft" ... "LowerRight").
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // The same children in a list kept from call to call (layout runs every frame).
    const std::vector<RectTransform*>& LaidOut() const;
    // The group's own box, worked out once: its children's sizes are taken in it.
    engine::Rect OwnBox() const;
    // Puts a child's top-left corner at (x, y) below and right of the parent's top-left, with this size.
    static void Place(RectTransform& child, float x, float y, Vector2 size);
    // Where a block of this length starts in the space along an axis: 0 start, 1 centre, 2 end.
    static float AlignOffset(float space, float block, int where) {
        return where == 0 ? 0.0f : where == 1 ? (space - block) * 0.5f : space - block;
    }
    int Column() const { return static_cast<int>(childAlignment) % 3; }
    int Row() const { return static_cast<int>(childAlignment) / 3; }

private:
    mutable std::vector<RectTransform*> laidOut;
};

// A row (horizontal) or a column (vertical): children one after another with spacing between them.
// Controlling a size makes the group set it (to the slot's share along the axis when expanding, to the
// whole cross size when expanding across); otherwise the child keeps its own size, and expanding only
// spreads the slots over the space.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    Vector2 PreferredSize() const override;
    void ArrangeIn(const engine::Rect& own) override;
    // LayoutGroup fields and "spacing", "childControlWidth", "childControlHeight", "childForceExpandWidth",
    // "childForceExpandHeight".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}

private:
    bool vertical;
    std::vector<float> lengths;  // kept between frames
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size filled row by row from the top-left; the number of columns comes from the width, or is
// fixed (or follows from a fixed number of rows).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Constraint constraint = Constraint::FLEXIBLE;
    int constraintCount = 2;

    int Columns(std::size_t childCount) const;
    Vector2 PreferredSize() const override;
    void ArrangeIn(const engine::Rect& own) override;
    // LayoutGroup fields and "cellSize", "spacing" ([x, y]), "constraint" ("Flexible", "FixedColumnCount",
    // "FixedRowCount"), "constraintCount".
    void ReadFields(const nlohmann::json& fields) override;
};

// Sizes its object's box to what its layout group (or text) needs, along the axes asked for: a list's
// content grows with its rows.
class ContentSizeFitter : public UIComponent {
public:
    bool fitWidth = false;
    bool fitHeight = false;

    void OnCanvasLayout() override;
    // "horizontalFit", "verticalFit": "Unconstrained" or "PreferredSize".
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);
REGISTER_COMPONENT(ContentSizeFitter);

}  // namespace engine
