/*
 * Takes the owner's uniform scale up from zero, holds it at full size, brings it back to zero and
 * then destroys the owner. Start rewinds the sequence, and Update hands each frame's time to Step,
 * which moves through the stages on one shared counter.
 */
#include "actors/TeleportVFX.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace {

void ReadFloat(const nlohmann::json& fields, const char* key, float& field) {
    if (const auto it = fields.find(key); it != fields.end() && it->is_number()) field = it->get<float>();
}

float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void TeleportVFX::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    ReadFloat(fields, "FullScreenScale", FullScreenScale);
    ReadFloat(fields, "ScaleUpTime", ScaleUpTime);
    ReadFloat(fields, "ScaleDownTime", ScaleDownTime);
}

void TeleportVFX::Start() {
    counter = 0.0f;
    state = TeleportState::SCALEUP;
}

void TeleportVFX::Update() { Step(engine::Time::DeltaTime()); }

void TeleportVFX::Step(float t) {
    // The hold is what the two ramps leave of one second: 0.2 and 0.3 give 0.5, while the default
    // 2.0 and 0.3 come to -1.3 and are raised to 0.
    const float hold = std::max(1.0f - ScaleUpTime - ScaleDownTime, 0.0f);
    if (state == TeleportState::SCALEUP) {
        counter += t;
        SetScale(ScaleUpTime > 0.0f ? Lerp(0.0f, FullScreenScale, counter / ScaleUpTime) : FullScreenScale);
        if (counter >= ScaleUpTime) {
            // Time beyond the growing stage is kept: at 2.05 of 2.0 seconds the hold begins with
            // 0.05.
            counter -= ScaleUpTime;
            state = TeleportState::HOLD;
        }
        return;
    }
    if (state == TeleportState::HOLD) {
        counter += t;
        if (counter < hold) return;
        counter -= hold;
        // The shrinking starts in this same frame.
        state = TeleportState::SCALEDOWN;
    }
    counter += t;
    SetScale(ScaleDownTime > 0.0f ? Lerp(FullScreenScale, 0.0f, counter / ScaleDownTime) : 0.0f);
    if (counter >= ScaleDownTime) Owner().Destroy();
}

void TeleportVFX::SetScale(float value) { Owner().GetTransform().SetLocalScale({value, value, value}); }
