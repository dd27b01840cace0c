#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class Camera;
class Graphic;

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

    void OnEnable() override;
    void OnDisable() override;
    // "sortingOrder".
    void ReadFields(const nlohmann::json& fields) override;

private:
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
