#pragma once

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class Camera;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class RectMask2D;
class Shadow;

// The root of a screen-space UI: its box covers the screen, in canvas units that its scaler turns into
// pixels, and its world space is the screen's pixels (y up), so every box below it has its corners on the
// screen. Canvases draw after the cameras, lowest sorting order first; a canvas below another canvas is
// part of the outer one.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;

    // The outermost enabled canvas above (or on) an object; null when the object is on none.
    static Canvas* RootOf(const SceneObject& object);
    bool IsRoot() const;

    // Canvas units to screen pixels (the scaler's factor, 1 without a scaler).
    float ScaleFactor() const;
    // The canvas's size in canvas units for a screen of this many pixels.
    Vector2 SizeFor(int screenWidth, int screenHeight) const;

    // Places the canvas on the screen and lays out every active box below it, parents first.
    void UpdateLayout(int screenWidth, int screenHeight);

    // Walks the active tree below the canvas in drawing order, with what the canvas groups and masks above
    // each object say. The visitor may return false to skip an object's children.
    using Visitor = std::function<bool(SceneObject&, const UIWalkState&)>;
    void Walk(const Visitor& visit, int screenHeight) const;
    void Draw(DrawList& list, int screenWidth, int screenHeight);

    // A screen point (pixels, y up) in the canvas's units, from its pivot.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    // A world point seen through a camera, in the canvas's units from its pivot: the viewport position times
    // the canvas size, less the size times the pivot.
    Vector2 WorldToCanvas(const Camera& camera, Vector3 world) const;

    // The topmost graphic that takes touches at a screen point (pixels, y up), or null.
    Graphic* Raycast(Vector2 point, int screenHeight);

    void OnEnable() override;
    void OnDisable() override;
    // "sortingOrder".
    void ReadFields(const nlohmann::json& fields) override;

private:
    // The tree below the canvas as it was last seen, in walking order, with each object's UI components
    // sorted by what the walks do with them: the layout, drawing and touch passes run every frame over the
    // same objects, and finding a component's kind (a type test per component and pass) cost more than
    // the work itself. Each layout round checks every object's children and components against the copy
    // before trusting it (the draw that follows within the frame trusts that check), so a changed tree is
    // walked live and copied again.
    struct Node {
        SceneObject* object = nullptr;
        int parent = -1;
        int end = 0;  // one past the last node below this one
        int firstComponent = 0, numComponents = 0;  // the object's components, in order, in `components`
        int firstChild = 0, numChildren = 0;        // its children, in order, in `children`
        int firstPart = 0, numParts = 0;            // its UI components, in order, in `parts`
        bool hasFitter = false, hasGraphic = false;
        mutable unsigned checked = 0;  // the layout round in which its children and components were last checked
    };
    struct Part {
        enum Kind { GROUP, MASK, GRAPHIC, SHADOW, FITTER, OTHER };
        // What the part's settings say to the layout: a row or column, a grid, a fitter, or nothing.
        enum Layout { NO_LAYOUT, LINE_LAYOUT, GRID_LAYOUT, FIT_LAYOUT };
        Kind kind = OTHER;
        Layout layout = NO_LAYOUT;
        UIComponent* component = nullptr;
    };
    // What the walks work out per object from its parent's, so that nothing walks up the parents, kept with
    // what it was worked out from: a still menu works none of it out again.
    struct Placed {
        UIWalkState state;
        Matrix4x4 world;
        engine::Rect rect;  // the box in its own space; zero without a box
        bool hasRect = false;
        bool known = false;  // world and rect were worked out before
        unsigned worldVersion = 0, rectVersion = 0;  // grow whenever the world matrix or the box changes
        unsigned parentWorldVersion = 0, parentRectVersion = 0;  // the parent's, when these were worked out
        Vector3 position, scale;
        float rotation = 0.0f;
        Vector2 anchorMin, anchorMax, sizeDelta, pivot;
        // The box on the screen, and the versions of the matrix and the box it was worked out from.
        engine::Rect screenRect;
        unsigned screenWorldVersion = 0, screenRectVersion = 0;
    };
    // A component as copied: where it was and of what type (a new one may take a freed one's place).
    struct Seen {
        const Component* component;
        const std::type_info* type;
    };
    void Rebuild() const;
    bool Matches(const Node& node) const;
    // Matches, unless this layout round has checked the node already and its result may be trusted.
    bool Checked(const Node& node, bool trust) const;
    void Place(const Node& node, int index) const;
    bool ChildrenMatch(const Node& node) const;
    bool ComponentsMatch(const Node& node) const;
    void Ready() const;  // makes the copy again when a walk found it out of date
    void FitSizes();
    void LayOut();
    // What one object, and one widget, give the layout: everything it reads and writes where every widget
    // lays out from boxes alone. Unused fields stay zero and nothing pads them, so records compare whole.
    struct NodeInputs {
        std::uint32_t flags = 0;
        std::uint32_t hasBox = 0;
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        Vector3 localPosition;
    };
    struct PartInputs {
        std::uint32_t enabled = 0;
        std::uint32_t alignment = 0;
        std::uint32_t flags = 0;
        std::int32_t count = 0;
        float padding[4] = {};
        Vector2 spacing, cellSize;
    };
    // Before a layout: written into the first set. After it: into the second, compared with the first. A
    // check: compared with the second. False when the tree has changed since it was copied.
    enum class InputMode { BEFORE, AFTER, CHECK };
    bool ReadLayoutInputs(InputMode mode) const;
    template <typename Visit>
    void WalkCached(const UIWalkState& start, Visit&& visit, bool trust) const;

    // The copy is the canvas's working memory, not part of what it is: const walks keep it up to date.
    mutable std::vector<Node> nodes;
    mutable std::vector<Seen> components;
    mutable std::vector<SceneObject*> children;
    mutable std::vector<Part> parts;
    mutable std::vector<Placed> placed;
    mutable bool stale = true;
    // A layout round checks the tree once; the draw that follows it (nothing but layout runs in between)
    // trusts that check.
    mutable unsigned round = 0;
    mutable bool trusted = false;
    // A layout that found the boxes as it left them, and changed nothing, would change nothing again: with
    // widgets whose layout depends on the boxes alone, a still menu is not laid out again.
    mutable bool layoutFromBoxesAlone = false;
    mutable std::vector<NodeInputs> nodeInputs[2];  // before and after the last layout
    mutable std::vector<PartInputs> partInputs[2];
    mutable bool inputsSame = false;  // the last ReadLayoutInputs found what it compared with
    mutable bool layoutIdle = false;

    std::vector<DrawCommand> scratch;
    std::vector<DrawCommand> effectScratch;  // one graphic's commands, before its effects are added
};

// How a canvas's units map to pixels: constant (a factor) or following the screen's size against a
// reference resolution, matching its width (0), its height (1) or a blend between them.
class CanvasScaler : public UIComponent {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

    ScaleMode uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    float FactorFor(int screenWidth, int screenHeight) const;
    // "uiScaleMode" ("ConstantPixelSize", "ScaleWithScreenSize"), "scaleFactor", "referenceResolution"
    // ([w, h]), "matchWidthOrHeight".
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasScaler);

}  // namespace engine
