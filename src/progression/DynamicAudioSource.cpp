/*
 * Starts, holds, moves and fades a sound that follows another object, all in OnPostRender.
 * ReadFields stores the target's path and Awake resolves it, so the fields have to be read first.
 * Each pass has two independent parts: status handles play and pause, while isBeginSilent and
 * timer drive the volume. The fade runs one way: once begun, it goes on to silence even if the
 * target gets ahead of the hero again.
 */
#include "progression/DynamicAudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UIEvent.h"
#include "ui/UIManager.h"

void DynamicAudioSource::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    if (const auto target = fields.find("targetToFollow"); target != fields.end() && target->is_string()) {
        targetPath = target->get<std::string>();
    }
    timeToSilent = fields.value("timeToSilent", timeToSilent);
}

void DynamicAudioSource::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
    if (!targetPath.empty()) targetToFollow = engine::UIHandlers::Resolve(Owner(), targetPath);
}

void DynamicAudioSource::OnPostRender() {
    engine::AudioSource* source = audioSource.Get();
    const Game* game = Game::Instance();
    const Player* hero = game != nullptr ? game->GetPlayer() : nullptr;
    const UIManager* ui = UIManager::Instance();
    const bool menuShown = ui != nullptr && ui->IsMenuOnScreen();

    // Playing: from the first frame with a living hero; held under a menu.
    switch (status) {
        case Status::IDLE:
            if (hero != nullptr && hero->IsAlive()) {
                status = Status::PLAY;
                if (source != nullptr) source->Play();
            }
            break;
        case Status::PLAY:
            // A sound that is not playing stays in PLAY, so closing the menu does not resume one
            // that was not paused here.
            if (menuShown && source != nullptr && source->IsPlaying()) {
                source->Pause();
                status = Status::PAUSE;
            }
            break;
        case Status::PAUSE:
            if (!menuShown) {
                if (source != nullptr) source->UnPause();
                status = Status::PLAY;
            }
            break;
        case Status::UNPAUSE: break;
    }

    // Fading: once what it follows is gone or behind the hero.
    engine::SceneObject* target = targetToFollow.Get();
    // A hero is only found through a game, so game needs no null check of its own here.
    if (target == nullptr || (hero != nullptr && target->GetTransform().Position().x < game->GetPlayerCenterPosition().x)) {
        isBeginSilent = true;
    }
    if (isBeginSilent) {
        timer += engine::Time::DeltaTime();
        // A fade of no length is silence at once rather than a division by nothing.
        const float volume = timeToSilent > 0.0f ? (timeToSilent - timer) / timeToSilent : 0.0f;
        // With a fade of 2 seconds, a timer of 0.5 gives 0.75; at 2.5 the quotient is -0.25 and
        // the clamp holds it at 0.
        if (source != nullptr) source->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    }

    const bool faded = isBeginSilent && (timeToSilent <= 0.0f || timer > timeToSilent);
    // While the target still exists behind the hero, the faded object stays, silent, and keeps
    // following it; it is destroyed once the target is gone.
    if (faded && target == nullptr) {
        Owner().Destroy();
        return;
    }
    if (target != nullptr) Owner().GetTransform().SetPosition(target->GetTransform().Position());
}
