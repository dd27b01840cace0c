/*
 * Moves its owner from a captured start to a captured target: world position, scale and, where
 * there is an image, colour. PreStartTween stores both ends, StartTween rewinds the clock and
 * shows the start at once, and Update advances the clock and hands Apply the fraction done.
 * PreStartTween has to come before StartTween, which plays whatever ends were stored last.
 */
#include "ui/TweenToObject.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "ui/UIBinding.h"

namespace {

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

engine::Color ColorOf(const engine::SceneObject& object) {
    const engine::Image* image = object.GetComponent<engine::Image>();
    return image != nullptr ? image->color : engine::Color::White();
}

}  // namespace

void TweenToObject::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    m_timeTween = fields.value("m_timeTween", m_timeTween);
}

void TweenToObject::Start() { TakeImage(); }

// Looked up on first need, so a slide begun before Start still finds its image. The result can be
// null, and Apply then leaves the colour out.
engine::Image* TweenToObject::TakeImage() {
    if (!m_image) m_image = GetComponent<engine::Image>();
    return m_image.Get();
}

void TweenToObject::PreStartTween(engine::SceneObject& source, engine::SceneObject& destination) {
    // An icon sliding to its own place is not there yet: it keeps the place it is sliding to.
    if (!(isStartTween && &destination == &Owner())) {
        targetPosition = destination.GetTransform().Position();
        targetScale = destination.GetTransform().LocalScale();
        targetColor = ColorOf(destination);
    }
    currentPosition = source.GetTransform().Position();
    currentScale = source.GetTransform().LocalScale();
    currentColor = ColorOf(source);
}

void TweenToObject::StartTween() {
    m_currentTime = 0.0f;
    isStartTween = true;
    Apply(0.0f);
}

void TweenToObject::Update() {
    if (!isStartTween) return;
    m_currentTime += engine::Time::DeltaTime();
    // With 0.25 s and frames of 0.1 s the clock reads 0.1, 0.2 and then 0.3, which is cut to 0.25,
    // so the last Apply gets exactly 1.
    if (m_currentTime > m_timeTween) {
        m_currentTime = m_timeTween;
        isStartTween = false;
    }
    // A zero duration jumps to the end instead of dividing by zero.
    Apply(m_timeTween > 0.0f ? m_currentTime / m_timeTween : 1.0f);
}

void TweenToObject::Apply(float progress) {
    engine::Image* image = TakeImage();
    // The target is assigned outright here, because a + (b - a) * t can round to a hair beside b.
    if (progress >= 1.0f) {
        ui_binding::SetWorldPosition(Owner(), targetPosition);
        GetTransform().SetLocalScale(targetScale);
        if (image != nullptr) image->color = targetColor;
        return;
    }
    ui_binding::SetWorldPosition(Owner(), Lerp(currentPosition, targetPosition, progress));
    GetTransform().SetLocalScale(Lerp(currentScale, targetScale, progress));
    if (image != nullptr) image->color = Lerp(currentColor, targetColor, progress);
}
