/*
 * Waits in the level as a sensor and sends the run to the environment it chose in PostInit.
 * SetupBody routes contacts to CollisionCheck, which filters them and calls Activate for the
 * change, the music fade, the effect and the sound. Activate then sets hasActivated, which blocks
 * further activations until Reset clears it.
 */
#include "actors/Teleporter.h"

#include "actors/Player.h"
#include "core/Game.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

void Teleporter::Reset() {
    LevelObject::Reset();
    envName.clear();
    hasActivated = false;
    hasEntered = false;
}

void Teleporter::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::PICKUP);
    body->SetMask(Game::PLAYER);
    body->SetSensor(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Teleporter::PostInit() {
    LevelObject::PostInit();
    if (Game* game = Game::Instance()) envName = game->GetNextEnvironmentName();
}

void Teleporter::CollisionCheck(const physics::CollisionInfo& info) {
    if (info.other == nullptr) return;
    hasEntered = true;
    // This test comes after hasEntered is set, so that flag also records contacts that activate
    // nothing.
    if (hasActivated || info.other->GetCategory() != Game::PLAYER) return;
    auto* hero = dynamic_cast<Player*>(static_cast<LevelObject*>(info.other->GetUserData()));
    // A hero carried through it (a ladder, a rescue flight) does not take the run anywhere.
    if (hero != nullptr && hero->IsPlaying()) Activate(*hero);
}

void Teleporter::Activate(Player& hero) {
    (void)hero;
    Game* game = Game::Instance();
    // Only a change that really starts fades the music: a refused one would leave the run without it.
    const bool accepted = game != nullptr && game->CanChangeEnvironment(envName);
    // The question to CanChangeEnvironment is put before this call, so its answer describes the
    // game before the change.
    if (game != nullptr) game->ChangeEnvironment(position, envName);
    SoundMgr& sound = SoundMgr::Instance();
    if (accepted) {
        sound.FadeOutEnvironmentSound(MUSIC_FADE_OUT_TIME);
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            if (engine::SceneObject* effect = objects->SpawnSceneNode("TeleportVFX")) {
                effect->GetTransform().SetPosition({position.x, position.y + GetCenterOffset().y, 0.0f});
            }
        }
    }
    sound.PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED::ENTER_POTAL);
    // Set for a refused change as well, so another contact neither asks again nor repeats the
    // sound.
    hasActivated = true;
}
