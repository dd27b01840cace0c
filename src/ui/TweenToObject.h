#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// Slides an icon from one place to another over a set time: position, size and colour together, ending exactly
// on the target.
class TweenToObject : public engine::Behaviour {
public:
    float m_timeTween = 0.25f;

    // Fields: "m_timeTween" (seconds).
    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

    // Takes the destination's place, size and colour as the target and the source's as the start.
    void PreStartTween(engine::SceneObject& source, engine::SceneObject& destination);
    void StartTween();
    bool IsTweening() const { return isStartTween; }

private:
    engine::Image* TakeImage();
    void Apply(float progress);

    engine::Ref<engine::Image> m_image;
    engine::Vector3 targetPosition, targetScale{1.0f, 1.0f, 1.0f};
    engine::Color targetColor = engine::Color::White();
    engine::Vector3 currentPosition, currentScale{1.0f, 1.0f, 1.0f};
    engine::Color currentColor = engine::Color::White();
    float m_currentTime = 0.0f;
    bool isStartTween = false;
};

REGISTER_COMPONENT(TweenToObject);
