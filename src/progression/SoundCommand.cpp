/*
 * Each Run performs one step of a sound change and returns true when it is finished. The fades add
 * up dt in curTime and scale the manager's volumes, read again at each step, so a volume changed
 * during a fade takes effect at the next one.
 */
#include "progression/SoundCommand.h"

#include "progression/SoundMgr.h"

bool PlayEnvironmentSoundCommand::Run(float dt) {
    (void)dt;
    manager.PlayMusic(musicName);
    manager.SetBGMVolume(volume * manager.MusicVolume());
    if (ambienceName.empty()) {
        manager.StopMusicAMB();
    } else {
        manager.PlayMusicAMB(ambienceName);
        manager.SetVolume(SoundMgr::AMBIENCE_VOLUME, volume * manager.SFXVolume());
    }
    return true;
}

bool FadeInEnvironmentSoundCommand::Run(float dt) {
    curTime += dt;
    // A zero-length fade ends at its first step, at full volume.
    const float f = curTime >= time ? 1.0f : curTime / time;
    manager.SetBGMVolume(f * manager.MusicVolume());
    manager.SetVolume(SoundMgr::AMBIENCE_VOLUME, f * manager.SFXVolume());
    return curTime >= time;
}

bool FadeOutEnvironmentSoundCommand::Run(float dt) {
    curTime += dt;
    // At 0.5 into a fade of 2 the factor is 0.75. Testing the end first keeps a zero time out of
    // the division.
    const float g = curTime >= time ? 0.0f : 1.0f - curTime / time;
    manager.SetBGMVolume(g * manager.MusicVolume());
    manager.SetVolume(SoundMgr::AMBIENCE_VOLUME, g * manager.SFXVolume());
    return curTime >= time;
}

bool FadeInMusicCommand::Run(float dt) {
    curTime += dt;
    const float f = curTime >= time ? 1.0f : curTime / time;
    manager.SetBGMVolume(f * manager.MusicVolume());
    return curTime >= time;
}

bool StopEnvironmentSoundCommand::Run(float dt) {
    (void)dt;
    manager.StopMusic();
    manager.StopMusicAMB();
    // Restores the levels a fade-out may have left at 0, so the next sound is audible.
    manager.SetBGMVolume(manager.MusicVolume());
    manager.SetVolume(SoundMgr::AMBIENCE_VOLUME, manager.SFXVolume());
    return true;
}
