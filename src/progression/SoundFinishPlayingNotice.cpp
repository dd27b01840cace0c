/*
 * Polls its object's audio source every frame; a source that is missing or gone counts as
 * finished.
 */
#include "progression/SoundFinishPlayingNotice.h"

#include "engine/scene/SceneObject.h"

void SoundFinishPlayingNotice::Awake() { audioSrc = Owner().GetComponent<engine::AudioSource>(); }

void SoundFinishPlayingNotice::Update() {
    if (told) return;
    if (audioSrc && audioSrc->IsPlaying()) return;
    told = true;
    if (OnSoundFinish) OnSoundFinish();
    Destroy();
}
