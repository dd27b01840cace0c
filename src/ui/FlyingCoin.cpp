/*
 * Flies an object along a cubic curve for lerpTime seconds and reports the landing through a
 * callback. StartFlying fixes both ends and stores the callback, Update advances the clock and
 * places the coin with PointAt, and Arrive puts it back, hides it and runs the callback. Awake has
 * to resolve the control points first. The middle two are read afresh each frame, so moving them
 * bends a flight already under way.
 */
#include "ui/FlyingCoin.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* WHO = "FlyingCoin";

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }
}  // namespace

void FlyingCoin::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    lerpTime = fields.value("lerpTime", lerpTime);
    if (const auto points = fields.find("controlPointsList"); points != fields.end() && points->is_array()) {
        // Entries past the fourth are ignored, and a short list or an entry that is not a string
        // leaves the path as it was.
        for (std::size_t i = 0; i < controlPointPaths.size() && i < points->size(); ++i) {
            if ((*points)[i].is_string()) controlPointPaths[i] = (*points)[i].get<std::string>();
        }
    }
}

void FlyingCoin::Awake() {
    for (std::size_t i = 0; i < controlPointsList.size(); ++i) {
        controlPointsList[i] = ui_binding::Find(Owner(), controlPointPaths[i], WHO);
    }
    // Both ends are provisional: StartFlying replaces the start, and the target as well when the
    // purchase bar has a coin.
    if (const engine::SceneObject* start = controlPointsList[0].Get()) m_StartPosition = start->GetTransform().Position();
    if (const engine::SceneObject* end = controlPointsList[3].Get()) m_TargetPosition = end->GetTransform().Position();
    m_state = State::IDLE;
}

engine::SceneObject* FlyingCoin::ControlPoint(int index) const {
    return index >= 0 && index < 4 ? controlPointsList[static_cast<std::size_t>(index)].Get() : nullptr;
}

void FlyingCoin::SetDestination(const engine::SceneObject& target) { m_TargetPosition = target.GetTransform().Position(); }

void FlyingCoin::StartFlying(std::function<void()> callback) {
    Owner().SetActive(true);
    // Every flight starts from where the coin first waited, not from where it last landed.
    if (!m_SavedStartPosition) {
        m_OriginalPosition = Owner().GetTransform().Position();
        m_SavedStartPosition = true;
    }
    m_StartPosition = m_OriginalPosition;
    // The coins always land on the purchase bar's coin, wherever it is now.
    if (const UIManager* ui = UIManager::Instance()) {
        // If no such coin is found, the target from Awake or SetDestination stays in force.
        if (const engine::SceneObject* coin = ui->GetTopbarPurchaseCoin()) m_TargetPosition = coin->GetTransform().Position();
    }
    // Starting again in mid-flight restarts the curve and replaces the earlier callback, which
    // then does not run.
    m_flyingCallBack = std::move(callback);
    m_state = State::FLYING;
    currentLerpTime = 0.0f;
}

void FlyingCoin::Update() {
    if (m_state != State::FLYING) return;
    currentLerpTime += engine::Time::UnscaledDeltaTime();
    // A frame that hits lerpTime exactly still draws the coin at the target and lands on a later
    // one; a frame that oversteps goes straight to Arrive.
    if (currentLerpTime > lerpTime) {
        currentLerpTime = lerpTime;
        m_state = State::ONDEST;
        Arrive();
        return;
    }
    // A lerpTime of zero gets here only when no time has passed, and the test avoids dividing 0 by
    // 0. Halfway through a flight t is 0.5, and its square puts the coin at 0.25 on the curve.
    const float t = lerpTime > 0.0f ? currentLerpTime / lerpTime : 1.0f;
    // Eased in: slow to leave, quick to land.
    ui_binding::SetWorldPosition(Owner(), PointAt(t * t));
}

engine::Vector3 FlyingCoin::PointAt(float t) const {
    const engine::SceneObject* first = controlPointsList[1].Get();
    const engine::SceneObject* second = controlPointsList[2].Get();
    // A missing control point falls back to the end nearest to it; with both missing the path is a
    // straight line.
    const engine::Vector3 p1 = first != nullptr ? first->GetTransform().Position() : m_StartPosition;
    const engine::Vector3 p2 = second != nullptr ? second->GetTransform().Position() : m_TargetPosition;
    // The cubic curve by repeated interpolation.
    const engine::Vector3 a = Lerp(m_StartPosition, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, m_TargetPosition, t);
    const engine::Vector3 d = Lerp(a, b, t), e = Lerp(b, c, t);
    return Lerp(d, e, t);
}

void FlyingCoin::Arrive() {
    if (m_SavedStartPosition) {
        currentLerpTime = 0.0f;
        ui_binding::SetWorldPosition(Owner(), m_StartPosition);
        // Set before the callback runs, so that a flight started from it is not put back to IDLE.
        m_state = State::IDLE;
    }
    Owner().SetActive(false);
    // The callback may start the next flight; it is taken first.
    std::function<void()> callback = std::move(m_flyingCallBack);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly, and before
    // the call so that a callback stored by the next flight survives.
    m_flyingCallBack = nullptr;
    if (callback) callback();
}

void FlyingCoin::ResetPosition() {
    // Before the first flight no home is saved and nothing moves. A flight under way is stopped
    // without running its callback.
    if (!m_SavedStartPosition) return;
    ui_binding::SetWorldPosition(Owner(), m_OriginalPosition);
    currentLerpTime = 0.0f;
    m_state = State::IDLE;
}
