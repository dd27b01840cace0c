#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A value between a minimum and a maximum (0 and 1 unless set) chosen by touching or dragging along its
// box. Its fill grows from the start to the value and its handle sits on the value.
class Slider : public Selectable {
public:
    enum class Direction { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

    UIEvent<float> onValueChanged;
    // The finger left the slider after pressing or dragging it: the value it settled on.
    UIEvent<float> onEndDrag;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LEFT_TO_RIGHT;

    float Value() const { return value; }
    // Clamped to the range (and rounded for whole numbers); listeners hear only a real change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnCanvasLayout() override;
    // Selectable fields, "minValue", "maxValue", "value", "wholeNumbers", "direction" ("LeftToRight",
    // "RightToLeft", "BottomToTop", "TopToBottom"), "fillRect" and "handleRect" (paths),
    // "onValueChanged" and "onEndDrag" (bindings).
    void ReadFields(const nlohmann::json& fields) override;

private:
    float Clamp(float v) const;
    void MoveTo(Vector2 screenPoint);

    float value = 0.0f;
    bool tracking = false;  // a finger went down on it and has not left yet
    bool partsBound = false;
    std::string fillPath;
    std::string handlePath;
    Ref<SceneObject> fill;
    Ref<SceneObject> handle;
};

REGISTER_COMPONENT(Slider);

}  // namespace engine
