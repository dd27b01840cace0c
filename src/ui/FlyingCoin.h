#pragma once

#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}

// One coin of a claim's shower: it flies on a curve from where it waits to the purchase bar's coin icon, slow
// at first and faster towards the end, on real time so that it lands while the game is paused, and is put back
// where it waited once it has landed.
class FlyingCoin : public engine::Behaviour {
public:
    enum class State : int { IDLE = 0, FLYING = 1, ONDEST = 2 };

    float lerpTime = 0.5f;

    // Fields: "controlPointsList" (four paths: start, first and second control point, end), "lerpTime".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    void StartFlying(std::function<void()> callback);
    void SetDestination(const engine::SceneObject& target);
    void SetFlyingTime(float time) { lerpTime = time; }
    State GetState() const { return m_state; }
    // Back home, waiting, once it has flown (nothing calls it during play).
    void ResetPosition();

    // The curve's points: 0 start, 1 and 2 control points, 3 end.
    engine::SceneObject* ControlPoint(int index) const;
    engine::Vector3 HomePosition() const { return m_OriginalPosition; }
    engine::Vector3 TargetPosition() const { return m_TargetPosition; }

private:
    void Arrive();
    engine::Vector3 PointAt(float t) const;

    std::array<engine::Ref<engine::SceneObject>, 4> controlPointsList;
    std::array<std::string, 4> controlPointPaths;
    float currentLerpTime = 0.0f;
    engine::Vector3 m_OriginalPosition, m_StartPosition, m_TargetPosition;
    State m_state = State::IDLE;
    std::function<void()> m_flyingCallBack;
    bool m_SavedStartPosition = false;
};

REGISTER_COMPONENT(FlyingCoin);
