/*
 * Binds a hero to the scene node that shows him and drives his pose, colour, faces, effects and
 * sounds. SetSceneNode fills the cached skeleton, animator, material and rest pose; the pose and
 * colour methods work from those caches and do nothing while they are empty. PostInit fetches the
 * hero's sound pack and remembers the sensor mask that the invincibility pair swaps out and back.
 * The colour mix is started by SetColorMix and then needs UpdateColorMix on each step to move.
 */
#include <algorithm>

#include "actors/Explosion.h"
#include "actors/LadderCtrler.h"
#include "actors/Player.h"
#include "actors/Spaceship.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "generation/Armature.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "progression/SoundMgr.h"
#include "progression/SoundpackDef.h"
#include "ui/UIManager.h"

// The hero's looks and sounds: his skeleton and its action clips, the dash gauge, invincibility, the timed
// boosters' clocks, the colour mix, faces, and the sounds he makes.

const std::array<std::string_view, 15> Player::actionNames = {
    "Idle",     "Run",      "Jump",    "Fall",      "Land",    "Death",   "Dash",       "SlamJump",
    "SlamFall", "SlamLand", "Revive", "AttackUFO", "CageLock", "UFOLock", "HangLadder",
};

// The order matters: the menu controller builds its face clips from this list and plays one by
// casting FaceType to an int, so moving an entry here needs the same move in the enum.
const std::array<std::string_view, 4> Player::faceNames = {"Face_Idle", "Laugh", "Surprised", "Angry"};

namespace {

// Level 0 switches the landing dust off.
bool EffectsOn() { return GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1; }

}  // namespace

// --- the skeleton ---

void Player::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    // Everything cached from the previous node goes first. A null node then leaves nothing stale
    // behind, and setupPose, which is only appended to below, does not keep the old parts.
    armature.Reset();
    animator.Reset();
    material.reset();
    hangPointNode.Reset();
    setupPose.clear();
    if (node == nullptr) return;

    // The skeleton and its animator.
    Armature* skeleton = node->GetComponentInChildren<Armature>(true);
    armature = skeleton;
    if (skeleton != nullptr) {
        animator = skeleton->GetAnimator();
        engine::SceneObject& root = skeleton->Owner();
        // The rest pose is whatever the parts hold at this moment, so the node must be bound
        // before anything has posed it.
        root.ForEachInTree([this](engine::SceneObject& part) {
            const engine::Transform& t = part.GetTransform();
            setupPose.push_back({&part, t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
        });

        // The skeleton is drawn with one material, as one mesh would be: every part that takes the colour mix
        // shares this hero's own copy of the first, so a tint or a mix shows on all of him and on no other hero.
        if (auto* first = root.GetComponentInChildren<engine::Renderer>(true); first != nullptr && first->SharedMaterial()) {
            material = std::make_shared<engine::Material>(*first->SharedMaterial());
            for (engine::Renderer* part : root.GetComponentsInChildren<engine::Renderer>(true)) {
                const auto own = part->SharedMaterial();
                // The first part takes the copy even if its material has no "_MixRatio"; other
                // parts without that property keep the material they came with.
                if (part == first || (own && own->HasProperty("_MixRatio"))) part->SetSharedMaterial(material);
            }
        }
    }

    // Searched from the node itself and outside the skeleton's branch, so a hero without an
    // Armature can still have a hang point.
    hangPointNode = node->FindDeep("HangPoint");
}

engine::SceneObject* Player::GetHangPoint() const { return hangPointNode.Get(); }

engine::Animator* Player::GetAnimator() const { return animator.Get(); }

// Puts back the local transforms recorded by SetSceneNode. A part whose reference has gone empty
// since then is skipped, and the rest are still restored.
void Player::RestoreSetupPose() {
    for (const SetupPoseEntry& entry : setupPose) {
        engine::SceneObject* part = entry.node.Get();
        if (part == nullptr) continue;
        engine::Transform& t = part->GetTransform();
        t.SetLocalPosition(entry.position);
        t.SetLocalRotation(entry.rotation);
        t.SetLocalScale(entry.scale);
    }
}

void Player::SetLadder(LadderCtrler* value) { ladder = value; }

// --- what a hero kind may change ---

bool Player::HasDashShieldEffect() const { return true; }
void Player::GetRescued() {}
bool Player::CanAttackWhileDashing() const { return false; }
void Player::UpdateAttackControl(float dt) { (void)dt; }

// --- set-up after the framework's ---

void Player::PostInit() {
    LevelObject::PostInit();
    soundPack = SoundMgr::Instance().GetSoundPackCharacter(name);
    // Kept in a field because StartInvincible clears the body's sensor mask and StopInvincible
    // needs this value to put it back.
    defaultSensorMask = DEFAULT_SENSOR_MASK;
    if (body != nullptr) body->AddSensorMask(defaultSensorMask);
    LoadSoundPacks(true);
}

// Loads or unloads the same three packs, so each load can be matched by one unload. A hero "A" in
// environment "B" gives "Player", "Player_A" and "Player_A_B". The names are formed anew on each
// call, so the unload must run while the game still reports the environment that was loaded.
void Player::LoadSoundPacks(bool load) const {
    const Game* game = Game::Instance();
    const std::string environment = game != nullptr ? game->GetEnvironmentName() : std::string();
    SoundMgr& sounds = SoundMgr::Instance();
    for (const std::string& pack : {std::string("Player"), "Player_" + name, "Player_" + name + "_" + environment}) {
        if (load) {
            sounds.LoadSoundPack(pack);
        } else {
            sounds.UnloadSoundPack(pack);
        }
    }
}

// --- dash energy ---

void Player::IncDashValue(int value) {
    if (IsDashing()) return;
    const float full = static_cast<float>(dashValueMax);
    const bool wasFull = currentDashValue >= full;
    currentDashValue = std::min(currentDashValue + static_cast<float>(value), full);
    if (!wasFull && currentDashValue >= full) SetLaugh();
}

// --- invincibility and the timed boosters ---

void Player::StartInvincible(float time) {
    if (isInvincible) {
        // A second shield does not add its time, it keeps the longer of the two: with 3 left, a
        // new 5 gives 5 and a new 2 leaves 3. The mask is already swapped, so nothing else is
        // repeated.
        invincibleTime = std::max(time, invincibleTime);
        return;
    }
    isInvincible = true;
    // Enemies and hazards are still reported, but nothing of theirs pushes him.
    if (body != nullptr) {
        body->ClearSensorMask();
        body->AddSensorMask(INVINCIBLE_SENSOR_MASK);
    }
    invincibleTime = time;
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::SHIELD, time, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
    }
}

// Does nothing unless he is invincible, so it can be called again without touching the mask.
void Player::StopInvincible() {
    if (!isInvincible) return;
    isInvincible = false;
    invincibleTime = 0.0f;
    if (body != nullptr) {
        body->ClearSensorMask();
        body->AddSensorMask(defaultSensorMask);
    }
}

// --- the colour mix ---

void Player::SetColorMix(float time, int type) {
    if (!material) return;
    colorMixType = type;
    // Both are set together, so UpdateColorMix divides by a positive time whenever the timer is
    // running. A time of zero or less starts no mix and leaves the material as it is.
    colorMixTime = colorMixTimer = time;
}

void Player::UpdateColorMix(float dt) {
    if (!material || colorMixTimer <= 0.0f) return;
    colorMixTimer -= dt;
    if (colorMixTimer > 0.0f) {
        const float ratio = colorMixTimer / colorMixTime;
        // Type 1 fades the mix out and other types fade it in. With a time of 2 and 0.5 gone, the
        // timer is 1.5 and the ratio 0.75, so type 1 shows 0.75 and the others 0.25.
        material->SetFloat("_MixRatio", colorMixType == 1 ? ratio : 1.0f - ratio);
        return;
    }
    colorMixTime = colorMixTimer = 0.0f;
    // A fade-in keeps the last ratio it showed; a fade-out ends clean.
    if (colorMixType == 1) material->SetFloat("_MixRatio", 0.0f);
}

// --- faces ---

void Player::SetFaceType(FaceType type) {
    if (faceActionController) faceActionController->Play(static_cast<int>(type), false);
    // The interface shows the same face number, and is told even when the hero has no face
    // controller.
    if (UIManager* ui = UIManager::Instance()) ui->SetCharacterEmoticon(static_cast<int>(type));
}

void Player::SetLaugh() {
    // A surprised face is not interrupted by a laugh, and the sound is held back with it.
    // SetSurprised and SetAngry have no such check and replace whatever is showing.
    if (!faceActionController || faceActionController->GetCurrentClipId() == static_cast<int>(FaceType::SURPRISED)) return;
    PlaySFX(SoundDefine::CHARACTER::LAUGH);
    SetFaceType(FaceType::LAUGH);
}

void Player::SetSurprised() {
    if (!faceActionController) return;
    PlaySFX(SoundDefine::CHARACTER::SUPRISE);
    SetFaceType(FaceType::SURPRISED);
}

void Player::SetAngry() {
    if (!faceActionController) return;
    // During a reincarnation or a dash the angry face still shows, but without its sound.
    if (!IsReincarnating() && !IsDashing()) PlaySFX(SoundDefine::CHARACTER::ANGRY);
    SetFaceType(FaceType::ANGRY);
}

// --- effects ---

void Player::PlayLandingDust() {
    if (!EffectsOn()) return;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // One burst node is spawned at the first landing that needs it, then moved and replayed at
    // later ones. It is spawned again only if the reference has gone empty.
    if (!dustBurst && objects != nullptr) dustBurst = objects->SpawnSceneNode("Dust_Burst");
    engine::SceneObject* dust = dustBurst.Get();
    if (dust == nullptr) return;
    dust->GetTransform().SetPosition({position.x, position.y, 0.0f});
    for (engine::ParticleSystem* particles : dust->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->Play(false);
    }
}

void Player::StopLandingDust() {
    engine::SceneObject* dust = dustBurst.Get();
    if (dust == nullptr) return;
    for (engine::ParticleSystem* particles : dust->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->Stop(false);
    }
}

void Player::SpawnSlamImpact(physics::Vector2 explosionScale) {
    // A blast of his own around the landing point: it hurts enemies and breakable obstacles, never him.
    ObjectSpawner* objects = ObjectSpawner::Instance();
    LevelObject* impact =
        objects != nullptr ? objects->SpawnLevelObject(JUMP_DOWN_EXPLOSION_PATH, position, 0.0f, explosionScale) : nullptr;
    // Without a spawner the impact is null and the cast gives null too, so the slam simply has no
    // blast. Mode and damage are set right after the spawn, before the blast is left to run.
    if (auto* blast = dynamic_cast<Explosion*>(impact)) {
        blast->SetMode(Explosion::EMODE::PLAYER);
        blast->SetDamage(JUMP_DOWN_EXPLOSION_DAMAGE);
    }
}

// --- sounds ---

void Player::PlaySFX(SoundDefine::CHARACTER type) {
    // Character sounds come from the hero's own pack; a hero without one stays silent.
    if (soundPack) SoundMgr::Instance().PlaySFX_Character(type, *soundPack);
}

void Player::PlaySFX(const SoundDefine::SoundInfo& sound, SoundDefine::GroupName group) {
    SoundMgr::Instance().PlaySFX(sound, group);
}

void Player::PlaySFX(const SoundDefine::SoundInfoList& sounds, SoundDefine::GroupName group) {
    if (!sounds.empty()) SoundMgr::Instance().PlaySFX(sounds, group);
}

// Maps a sound's name to one of the hero's sounds. Other names are ignored, and nothing is played
// while the game is paused.
void Player::PlaySound(const std::string& soundName) {
    if (Game::IsPause()) return;
    if (soundName == "Footstep") {
        PlaySFX(SoundDefine::CHARACTER::FOOTSTEP);
    } else if (soundName == "Attack" && soundPack) {
        // The pack is dereferenced here, which is why the branch tests it; the footstep leaves
        // that test to PlaySFX.
        PlaySFX(soundPack->shoot, SoundDefine::GroupName::PlayerShooting);
    }
}

// --- pooled effects and the frenzy's icon ---

void Player::ResetFlashPool(engine::SceneObject& node) {
    engine::SceneObject* particle = node.FindChild("Particle");
    auto* effect = particle != nullptr ? particle->GetComponent<engine::ParticleSystem>() : nullptr;
    if (effect == nullptr) return;
    effect->Simulate(0.0f, true, true);
    effect->Play();
}
