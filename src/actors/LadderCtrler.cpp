/*
 * Moves the ladder through its chase, carry and departure, with a smoothed approach for the two
 * parts it flies itself. Init starts the chase and registers the ladder with Game; LateUpdate then
 * closes in on the hero, starts the helicopter dash on the catch and afterwards leaves the ladder
 * still. End picks the departure point, and once that is reached LateUpdate unloads the helicopter
 * sounds and gives the object back. Both flights share position and velocity through MoveTowards.
 */
#include "actors/LadderCtrler.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/GameUtility.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "generation/ObjectSpawner.h"
#include "progression/SoundMgr.h"

namespace {

engine::Vector3 ReadVector(const nlohmann::json& fields, const char* key, engine::Vector3 fallback) {
    const auto it = fields.find(key);
    // A missing key, a value that is not an array or one with fewer than two entries keeps the
    // fallback; a missing third entry reads as z = 0.
    if (it == fields.end() || !it->is_array() || it->size() < 2) return fallback;
    const float z = it->size() > 2 ? (*it)[2].get<float>() : 0.0f;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), z};
}

physics::Vector2 WorldPoint(const engine::SceneObject* node, const engine::SceneObject& fallback) {
    const engine::Vector3 p = (node != nullptr ? node : &fallback)->GetTransform().Position();
    return {p.x, p.y};
}

}  // namespace

void LadderCtrler::ReadFields(const nlohmann::json& fields) {
    playerAttachPath = fields.value("PlayerAttach", playerAttachPath);
    hangPointPath = fields.value("HangPointNode", hangPointPath);
    StartOffset = ReadVector(fields, "StartOffset", StartOffset);
    EndOffset = ReadVector(fields, "EndOffset", EndOffset);
}

void LadderCtrler::Awake() {
    // A reference that is already set wins over the path.
    if (!PlayerAttach && !playerAttachPath.empty()) PlayerAttach = GameUtility::FindSceneNode(Owner(), playerAttachPath);
    if (!HangPointNode && !hangPointPath.empty()) HangPointNode = GameUtility::FindSceneNode(Owner(), hangPointPath);
}

void LadderCtrler::Init() {
    Game* game = Game::Instance();
    state = LadderState::ChasePlayer;
    const float x = (game != nullptr ? game->GetPlayerPosition().x : 0.0f) + StartOffset.x;
    // Speed left from an earlier flight would otherwise carry into the new chase.
    velocity = {};
    // It comes in at ground height whatever the template's offset says about y.
    SyncPosition(x, 0.0f);
    if (game != nullptr) {
        game->SetTargetZoom(0.5f);
        game->SetPlayerLadder(this);
    }
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POWERUP_HELICOPTER);
}

// Writes both the position field and the transform, keeping the local z. MoveTowards starts from
// the field, so a move made on the transform alone would be lost at its next call.
void LadderCtrler::SyncPosition(float x, float y) {
    position = {x, y};
    engine::Transform& t = GetTransform();
    const engine::Vector3 local = t.LocalPosition();
    t.SetLocalPosition({x, y, local.z});
}

void LadderCtrler::End() {
    state = LadderState::End;
    // Measured from where the ladder is now, so the departure has the same length wherever the
    // ride ends.
    endPos = position + physics::Vector2{EndOffset.x, EndOffset.y};
}

physics::Vector2 LadderCtrler::GetHangPosition() const { return WorldPoint(HangPointNode.Get(), Owner()); }

physics::Vector2 LadderCtrler::GetPlayerPosition() const { return WorldPoint(PlayerAttach.Get(), Owner()); }

engine::Vector3 LadderCtrler::GetPosition() const { return GetTransform().LocalPosition(); }

void LadderCtrler::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    Game* game = Game::Instance();
    switch (state) {
        case LadderState::ChasePlayer: {
            if (game == nullptr) return;
            const engine::Vector3 shown = game->GetPlayerDisplayPosition();
            // Aim where the hero will be next frame, so the ladder does not trail him once it has caught up.
            const physics::Vector2 target = physics::Vector2{shown.x, shown.y} + game->GetPlayerVelocity() * dt;
            if (!MoveTowards(target, dt)) return;
            // Leaving ChasePlayer makes the catch a single event: the dash is started once per
            // Init.
            state = LadderState::AttachedPlayer;
            game->StartHelicopterDash();
            game->SetTargetZoom(1.0f);
            return;
        }
        case LadderState::AttachedPlayer: return;  // the hero carries it
        case LadderState::End: {
            if (!MoveTowards(endPos, dt)) return;
            SoundMgr& sounds = SoundMgr::Instance();
            sounds.UnloadSoundPack("Helicopter_BGM");
            sounds.UnloadSoundPack("Helicopter_SFX");
            // The spawner takes the object back when there is one; without it the object is
            // destroyed outright.
            if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
                objects->DestroySceneNode(&Owner());
            } else {
                Owner().Destroy();
            }
            // Back in its pool it waits for the next Init; it must not fly off again meanwhile.
            state = LadderState::AttachedPlayer;
            return;
        }
    }
}

bool LadderCtrler::MoveTowards(physics::Vector2 target, float dt) {
    const physics::Vector2 next = SmoothDamp(position, target, velocity, SMOOTH_TIME, MAX_SPEED, dt);
    SyncPosition(next.x, next.y);
    // The distance is taken after the move, so the step that brings the ladder within reach
    // already counts as the catch.
    return (target - position).Length() < ATTACH_DISTANCE;
}

physics::Vector2 LadderCtrler::SmoothDamp(physics::Vector2 current, physics::Vector2 target,
                                          physics::Vector2& rate, float smoothTime, float maxSpeed, float dt) {
    // Without elapsed time nothing moves and the carried rate is kept; the division by smoothTime
    // below is guarded separately.
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A close fit of exp(-x) that stays stable for any step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    physics::Vector2 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = change.Length();
    // Caps the speed by pretending the target is nearer. At 100 units/s and 0.02 s the limit is 2,
    // so a target 10 away is treated as 2 away, and from rest a step of 0.02 s covers about 1.12
    // units.
    if (length > maxChange && length > 0.0f) change = change * (maxChange / length);
    const physics::Vector2 aimed = current - change;
    const physics::Vector2 temp = (rate + change * omega) * dt;
    rate = (rate - temp * omega) * decay;
    physics::Vector2 output = aimed + (change + temp) * decay;
    // Past the target: stop on it.
    if (physics::Dot(target - current, output - target) > 0.0f) {
        // The rate is cleared too, or the next call would set off with the speed that led past the
        // target.
        output = target;
        rate = {};
    }
    return output;
}
