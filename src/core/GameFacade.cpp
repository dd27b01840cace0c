/*
 * Passes calls from the rest of the game on to the world, the hero and the camera, so that callers
 * need not hold any of them. The physics calls use the world unchecked and need it to exist, while
 * the hero or the camera may be absent: a command to them is then dropped, and a question gets
 * zero, false, null or an empty string. AddBody and RemoveBody also share a waiting list with the
 * physics step, so the order in which a body is added and removed during a step still counts.
 */
#include "core/Game.h"

#include <algorithm>

#include "core/PhysicsDebugLines.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"

// Actors, spawners, the background, the camera and the screens reach the world, the camera and the hero only
// through these; none of them changes the run beyond the call it passes on.

// --- physics ---

physics::Body* Game::GetBody() { return world->GetBody(); }
void Game::ReturnBody(physics::Body* body) { world->ReturnBody(body); }
physics::Shape* Game::GetShape() { return world->GetShape(); }
void Game::ReturnShape(physics::Shape* shape) { world->ReturnShape(shape); }
void Game::AddBody(physics::Body* body) {
    // The world must not grow during its own step; the body is placed now and joins when the step ends.
    if (isWorldStepping && body != nullptr) {
        body->Refresh();
        // A body added twice within one step waits only once, so it is not handed over twice when
        // the step ends.
        if (std::find(bodiesJoiningAfterStep.begin(), bodiesJoiningAfterStep.end(), body) == bodiesJoiningAfterStep.end()) {
            bodiesJoiningAfterStep.push_back(body);
        }
        return;
    }
    // Outside a step the body joins at once. A null body takes this path even during a step,
    // because it must not enter the waiting list.
    world->AddBody(body);
}

void Game::RemoveBody(physics::Body* body) {
    // The waiting list comes first: a body added and then removed within one step would otherwise
    // still join when the step ends. The world is asked in either case, so it can be given a body
    // that it does not hold yet.
    const auto waiting = std::find(bodiesJoiningAfterStep.begin(), bodiesJoiningAfterStep.end(), body);
    if (waiting != bodiesJoiningAfterStep.end()) bodiesJoiningAfterStep.erase(waiting);
    world->RemoveBody(body);
}
void Game::SwitchBodyTree(physics::Body* body) { world->SwitchBodyTree(body); }
void Game::RefreshBody(physics::Body* body) { world->RefreshBody(body); }

void Game::QueryRect(physics::Vector2 min, physics::Vector2 max, const physics::World::QueryDelegate& callback) {
    world->QueryRect(min, max, callback);
}

void Game::QueryMovingRect(physics::Vector2 min, physics::Vector2 max, physics::Vector2 velocity, float t,
                           const physics::World::QueryTimeDelegate& callback) {
    world->QueryMovingRect(min, max, velocity, t, callback);
}

void Game::QueryCircle(physics::Vector2 center, float radius, const physics::World::QueryDelegate& callback) {
    world->QueryCircle(center, radius, callback);
}

void Game::QueryCircle(physics::Vector2 center, float radius, const physics::World::QueryFilter& wanted,
                       const physics::World::QueryDelegate& callback) {
    world->QueryCircle(center, radius, wanted, callback);
}

bool Game::RayCast(physics::Vector2 p0, physics::Vector2 p1, int mask, physics::RayCastInfo& rayCastInfo) {
    return world->RayCast(p0, p1, mask, rayCastInfo);
}

float Game::GetJumpSpeed(const physics::Body* body, float maxHeight) const {
    return world->GetJumpSpeed(body, maxHeight);
}

float Game::GetGravity() const { return world->GetGravity(); }

// Without a hero nothing is touched, so the answer is false and callers need no check of their
// own.
bool Game::CollidePlayerWithCircle(physics::Vector2 center, float radius) const {
    const Player* hero = GetPlayer();
    return hero != nullptr && hero->CollideCircle(center, radius);
}

// --- screen bounds ---

void Game::UpdateBound(float left, float right, float top, float bottom) {
    screenLeft = left;
    screenRight = right;
    screenTop = top;
    screenBottom = bottom;
}

// The edges belong to the screen, and y grows upwards, so bottom is the smaller value. With left
// 0, right 10, top 5 and bottom -5, the point (10, -5) is inside and (10.1, 0) is not. The answer
// is as old as the last UpdateBound.
bool Game::IsInScreen(physics::Vector2 pos) const {
    return pos.x >= screenLeft && pos.x <= screenRight && pos.y >= screenBottom && pos.y <= screenTop;
}

engine::Transform* Game::GetEnvironmentNode() const {
    // The node is held by a reference that can go empty, so the transform is looked up on each
    // call. Callers should not keep the pointer longer than the node lives.
    engine::SceneObject* node = environmentNode.Get();
    return node != nullptr ? &node->GetTransform() : nullptr;
}

// --- the hero ---

bool Game::IsPlayerAlive() const { return HasPlayer() && GetPlayer()->IsAlive(); }
// As above, false also means that there is no hero. A caller that must tell a dead hero from a
// missing one has to ask HasPlayer as well.
bool Game::IsPlayerInvincible() const { return HasPlayer() && GetPlayer()->IsInvincible(); }
bool Game::IsPlayerPlaying() const { return HasPlayer() && GetPlayer()->IsPlaying(); }
bool Game::IsPlayerDashing() const { return HasPlayer() && GetPlayer()->IsDashing(); }
bool Game::IsPlayerRunning() const { return HasPlayer() && GetPlayer()->IsRunning(); }
bool Game::IsPlayerJumping() const { return HasPlayer() && GetPlayer()->IsJumping(); }

// Without a hero this is the origin, which is also a valid place in the level; callers for whom
// that matters must check for a hero first.
physics::Vector2 Game::GetPlayerPosition() const { return HasPlayer() ? GetPlayer()->GetPosition() : physics::Vector2{}; }

// The display position is asked of the hero separately from his physics position, and z is always
// 0 here. The rescue flight follows this one, so the freed hero meets the hero where he is drawn.
engine::Vector3 Game::GetPlayerDisplayPosition() const {
    if (!HasPlayer()) return {};
    const physics::Vector2 shown = GetPlayer()->GetDisplayPosition();
    return {shown.x, shown.y, 0.0f};
}

physics::Vector2 Game::GetPlayerCenterPosition() const {
    return HasPlayer() ? GetPlayer()->GetCenterPosition() : physics::Vector2{};
}

physics::Vector2 Game::GetPlayerCenterOffset() const {
    return HasPlayer() ? GetPlayer()->GetCenterOffset() : physics::Vector2{};
}

physics::Vector2 Game::GetPlayerVelocity() const { return HasPlayer() ? GetPlayer()->GetVelocity() : physics::Vector2{}; }
float Game::GetPlayerTargetSpeed() const { return HasPlayer() ? GetPlayer()->GetTargetSpeed() : 0.0f; }
std::string Game::GetPlayerStateName() const { return HasPlayer() ? GetPlayer()->GetStateName() : std::string(); }
float Game::GetPlayerHeight() const { return HasPlayer() ? GetPlayer()->GetHeight() : 0.0f; }
float Game::GetPlayerWidth() const { return HasPlayer() ? GetPlayer()->GetWidth() : 0.0f; }
engine::Transform* Game::GetPlayerTransform() const { return HasPlayer() ? GetPlayer()->GetTransform() : nullptr; }
float Game::GetPlayerDashPercentage() const { return HasPlayer() ? GetPlayer()->GetDashPercentage() : 0.0f; }

void Game::MakePlayerJump() {
    if (Player* hero = GetPlayer()) hero->Jump();
}

// --- the camera ---

void Game::SetGameCameraState(CameraState state, float extra) {
    if (GameCamera* camera = gameCamera.Get()) camera->SetState(state, extra);
}

// Zero stands for both no camera and no offset. The rescue reads this value before it changes the
// offset, then scales it to bring the lead back.
physics::Vector2 Game::GetCameraFollowTargetOffset() const {
    const GameCamera* camera = gameCamera.Get();
    return camera != nullptr ? camera->GetFollowTargetOffset() : physics::Vector2{};
}

void Game::SetCameraFollowTargetOffset(physics::Vector2 offset) {
    if (GameCamera* camera = gameCamera.Get()) camera->SetFollowTargetOffset(offset);
}

void Game::SetTargetZoom(float zoom) {
    if (GameCamera* camera = gameCamera.Get()) camera->SetTargetZoom(zoom);
}

void Game::ShakeCamera(float amount, float time) {
    if (GameCamera* camera = gameCamera.Get()) camera->Shake(amount, time);
}

void Game::AttachToCamera(engine::Transform* transform) {
    if (GameCamera* camera = gameCamera.Get()) camera->Attach(transform);
}

// Null means that no arrow could be spawned. Without a camera the arrow is still made and
// returned, but it is attached to nothing.
engine::Transform* Game::AddCameraBoundArrow(std::string_view templateName, bool rightBound) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    engine::SceneObject* node = objects != nullptr ? objects->SpawnSceneNode(templateName) : nullptr;
    if (node == nullptr) return nullptr;
    engine::Transform& transform = node->GetTransform();
    if (GameCamera* camera = gameCamera.Get()) {
        if (rightBound) {
            camera->AttachToRightBound(&transform);
        } else {
            camera->AttachToLeftBound(&transform);
        }
    }
    // This comes after the attachment, so whatever local offset the attachment leaves is dropped
    // and the arrow sits exactly on its parent's origin.
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    return &transform;
}

engine::Transform* Game::AddCameraLeftBoundArrow(std::string_view templateName) {
    return AddCameraBoundArrow(templateName, false);
}

engine::Transform* Game::AddCameraRightBoundArrow(std::string_view templateName) {
    return AddCameraBoundArrow(templateName, true);
}

void Game::DrawDebug() {
    PhysicsDebugLines& lines = PhysicsDebugLines::Instance();
    // Only the world's lines depend on the world; the markers below are drawn without one too.
    if (world) world->DrawDebug(lines);
    const physics::Vector2 corner(1.0f, 1.0f);
    // Each marker is a diagonal through its point, one unit to each side on both axes: a marker at
    // (5, 3) gives a line from (4, 2) to (6, 4).
    for (const auto& [name, marker] : markers) lines.DrawLine(marker - corner, marker + corner, physics::DebugColor::White());
}
