#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A scroll view: dragging moves its content inside the viewport, kept so that the content never leaves a
// gap at an edge it could fill. Its position reads 0..1 per axis (x 0 at the left, y 1 at the top) and each
// move tells the value-changed listeners.
class ScrollRect : public UIComponent {
public:
    enum class MovementType { UNRESTRICTED, CLAMPED };

    UIEvent<Vector2> onValueChanged;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::CLAMPED;

    RectTransform* Content() const;
    RectTransform* Viewport() const;
    void SetContent(SceneObject* content);
    void SetViewport(SceneObject* viewport);

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    void OnCanvasLayout() override;
    // "content" and "viewport" (paths from this object; the viewport is this object when absent),
    // "horizontal", "vertical", "movementType" ("Unrestricted", "Clamped"), "onValueChanged" (bindings).
    void ReadFields(const nlohmann::json& fields) override;

private:
    // The content's box and the viewport's box, both in the viewport's space.
    bool Bounds(engine::Rect& content, engine::Rect& view) const;
    void Clamp();
    void Moved(Vector2 before);

    bool partsBound = false;
    std::string contentPath;
    std::string viewportPath;
    Ref<SceneObject> content;
    Ref<SceneObject> viewport;
};

REGISTER_COMPONENT(ScrollRect);

}  // namespace engine
