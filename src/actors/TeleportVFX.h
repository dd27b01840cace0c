#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// The flash of a portal as the hero goes through: it grows to fill the screen, holds, shrinks away and is gone.
class TeleportVFX : public engine::Behaviour {
public:
    enum class TeleportState : int { SCALEUP = 0, HOLD = 1, SCALEDOWN = 2 };

    float FullScreenScale = 1.0f;
    float ScaleUpTime = 2.0f;
    float ScaleDownTime = 0.3f;

    // Fields: "FullScreenScale", "ScaleUpTime", "ScaleDownTime" (seconds).
    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;
    // One frame of t seconds.
    void Step(float t);

    TeleportState GetState() const { return state; }
    float GetCounter() const { return counter; }

private:
    void SetScale(float value);

    float counter = 0.0f;
    TeleportState state = TeleportState::SCALEUP;
};

REGISTER_COMPONENT(TeleportVFX);
