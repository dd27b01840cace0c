/*
 * Moves a ship through its states and keeps its sounds in step with them. Appear places it above
 * the screen and Update brings it down to WAIT; the caller then chooses Fly, Drop or Away, and
 * after Away the arrival sets GOT_AWAY, which HasGotAway reports. Movement is computed from the
 * position field, so it must be changed through SetPositon, which also moves the transform. Appear
 * loads the sound pack and Destroy unloads it.
 */
#include "actors/Spaceship.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/GameUtility.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "generation/ObjectSpawner.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* SOUND_PACK = "Spaceship_SFX";
// Closer than this counts as there.
constexpr float ARRIVAL_DISTANCE = 0.00001f;

// Without a game the top counts as 0, so the offsets are then measured from there.
float ScreenTop() {
    const Game* game = Game::Instance();
    return game != nullptr ? game->GetScreenTop() : 0.0f;
}

}  // namespace

void Spaceship::ReadFields(const nlohmann::json& fields) { playerNodePath = fields.value("playerNode", playerNodePath); }

void Spaceship::Awake() {
    state = State::NONE;
    cachedTransform = &GetTransform();
    animator = Owner().GetComponent<engine::Animator>();
    // The ship's own animator is preferred; its children are searched only when it has none.
    if (!animator) animator = Owner().GetComponentInChildren<engine::Animator>(true);
    if (!playerNode && !playerNodePath.empty()) playerNode = GameUtility::FindSceneNode(Owner(), playerNodePath);
}

void Spaceship::Appear(physics::Vector2 endPosition) {
    state = State::APPEAR;
    endPos = endPosition;
    // It starts at the end point's own x, so the way down is vertical.
    SetPositon(endPosition.x, ScreenTop() + TOP_OFFSET_Y);
    SoundMgr::Instance().LoadSoundPack(SOUND_PACK);
    // If it appears again, the earlier start routine and loop must end first, or two loops would
    // sound together.
    StopSound();
    playSoundRoutine = StartRoutine(PlaySound());
}

void Spaceship::SetPositon(float x, float y) {
    position = {x, y};
    // Lets the ship be placed even before Awake has cached the transform.
    if (cachedTransform == nullptr) cachedTransform = &GetTransform();
    cachedTransform->SetLocalPosition({x, y, 0.0f});
}

void Spaceship::AttachPlayer(engine::Transform* heroTransform) {
    if (heroTransform == nullptr) return;
    // With no holder node the hero hangs on the ship's own object.
    engine::SceneObject* holder = playerNode ? playerNode.Get() : &Owner();
    heroTransform->Owner().SetParent(holder, false);
    heroTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void Spaceship::Fly() {
    state = State::FLY;
    SetFly(true);
}

void Spaceship::Drop() {
    state = State::DROP;
    SetFly(false);
}

void Spaceship::Away() {
    state = State::AWAY;
    // The target is fixed once, from where the ship is now: at (20, 3) with the screen top at 12
    // it is (25, 22).
    endPos = {position.x + AWAY_OFFSET_X, ScreenTop() + TOP_OFFSET_Y};
    SetFly(false);
    PlayEndSound();
}

void Spaceship::SetFly(bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool("Fly", value);
}

void Spaceship::Update() {
    const float step = MOVE_SPEED * engine::Time::DeltaTime();
    switch (state) {
        case State::APPEAR: MoveTowardsEnd(step, State::WAIT); break;
        case State::AWAY: MoveTowardsEnd(step, State::GOT_AWAY); break;
        case State::FLY:
            // The engine drone would carry on under the pause and revive menus; it is silent while one shows.
            if (engine::AudioSource* loop = loopAudioSource.Get()) {
                const UIManager* ui = UIManager::Instance();
                // Set on each update in FLY, so the sound returns as soon as the menu closes.
                // Other states leave the mute as it was.
                loop->SetMute(ui != nullptr && ui->IsMenuOnScreen());
            }
            break;
        case State::NONE:
        case State::WAIT:
        case State::DROP:
        case State::GOT_AWAY: break;
    }
}

void Spaceship::MoveTowardsEnd(float step, State arrivedState) {
    const physics::Vector2 toEnd = endPos - position;
    const float distance = toEnd.Length();
    physics::Vector2 next = endPos;
    // Goes the share step / distance of the way: with 3 left and a step of 1, a third of it. When
    // the step covers the rest, next stays endPos, so the ship cannot overshoot, and a zero
    // distance is never divided by.
    if (distance > step && distance > 0.0f) next = position + toEnd * (step / distance);
    if ((endPos - next).Length() < ARRIVAL_DISTANCE) {
        SetPositon(endPos.x, endPos.y);
        state = arrivedState;
        return;
    }
    SetPositon(next.x, next.y);
}

// Plays the start sound and, once its length has passed, the endless loop. It spans many frames,
// so StopSound must be able to cancel it halfway.
engine::Routine Spaceship::PlaySound() {
    // The pack was asked for a moment ago: its clips may not have arrived yet.
    while (SoundMgr::Instance().IsLoadingSound()) co_await engine::NextFrame{};
    SoundMgr& sounds = SoundMgr::Instance();
    // Stays 0 when no source or clip is found; the loop then follows without a pause for it.
    float startLength = 0.0f;
    if (engine::AudioSource* start = sounds.PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_START)) {
        if (start->clip) startLength = start->clip->Length();
    }
    co_await engine::WaitSeconds{startLength};
    // Its own channel, so that it can be muted and stopped without touching the shared ones.
    loopAudioSource = SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_LOOP, true);
    // An empty handle marks the start phase as over, for IsPlayingStartSound and for StopSound.
    playSoundRoutine = {};
}

void Spaceship::StopSound() {
    if (playSoundRoutine) {
        StopRoutine(playSoundRoutine);
        playSoundRoutine = {};
    }
    if (engine::AudioSource* loop = loopAudioSource.Get()) {
        loop->Stop();
        // The loop's source sits on an object of its own, which has to be removed along with it.
        loop->Owner().Destroy();
    }
    loopAudioSource = nullptr;
}

void Spaceship::PlayEndSound() {
    // Cancelling the routine matters as well as stopping the loop: otherwise a loop could still
    // begin over the end sound.
    StopSound();
    SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::UFO_END);
}

void Spaceship::Destroy() {
    StopSound();
    // A hero still held goes with his own unspawning, not with the ship into its pool.
    if (engine::SceneObject* holder = playerNode.Get()) {
        while (holder->ChildCount() > 0) holder->Child(0)->SetParent(nullptr, true);
    }
    state = State::NONE;
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        objects->DestroySceneNode(&Owner());
    } else {
        Owner().Destroy();
    }
    SoundMgr::Instance().UnloadSoundPack(SOUND_PACK);
}

void Spaceship::Explode() {
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        if (engine::SceneObject* blast = objects->SpawnSceneNode("SpaceshipExplosion")) {
            blast->GetTransform().SetPosition({position.x, position.y, 0.0f});
        }
    }
    SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::EXPLOSION);
    // Comes last, since it gives the ship's object back; the blast needs the position before that.
    Destroy();
}
