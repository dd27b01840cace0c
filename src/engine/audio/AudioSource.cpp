/*
 * Turns a component's settings into voices of AudioSystem, which does the timing, while the source
 * holds just their ids. The clip of its own has one id, 0 when there is none, and each one-shot
 * has an entry in shots with its volume scale. Setters store the value and send the settings again
 * to the live voices, so a change is heard at once. Ids of ended voices may linger, since
 * AudioSystem ignores an id it cannot find.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The voices live in AudioSystem, so without this a looping one would play on after its source is
// gone.
AudioSource::~AudioSource() {
    AudioSystem& system = AudioSystem::Instance();
    system.Stop(voice);
    for (const Shot& shot : shots) system.Stop(shot.voice);
}

AudioSystem::VoiceSettings AudioSource::Settings(float volumeScale, bool oneShot) const {
    AudioSystem::VoiceSettings settings;
    // A source at 0.5 playing a shot scaled by 0.8 asks for 0.4.
    settings.volume = volume * volumeScale;
    settings.pan = pan;
    settings.pitch = pitch;
    settings.loop = oneShot ? false : loop;
    settings.mute = mute;
    settings.group = group;
    settings.source = Owner().Name();
    settings.oneShot = oneShot;
    return settings;
}

void AudioSource::Refresh() {
    AudioSystem& system = AudioSystem::Instance();
    system.Update(voice, Settings(1.0f, false));
    // Each shot's own scale is applied again, or a volume change would flatten all shots to the
    // same loudness.
    for (const Shot& shot : shots) system.Update(shot.voice, Settings(shot.scale, true));
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetPitch(float value) {
    pitch = std::clamp(value, -3.0f, 3.0f);
    Refresh();
}

void AudioSource::SetPanStereo(float value) {
    pan = std::clamp(value, -1.0f, 1.0f);
    Refresh();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    // One-shots never loop, so only the source's own voice needs the update.
    AudioSystem::Instance().Update(voice, Settings(1.0f, false));
}

void AudioSource::SetMute(bool value) {
    mute = value;
    Refresh();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
    group = std::move(value);
    Refresh();
}

void AudioSource::Play() {
    AudioSystem& system = AudioSystem::Instance();
    // Playing again restarts the clip from its start.
    system.Stop(voice);
    // Without a clip this stores 0: the old sound has stopped and nothing replaces it.
    voice = system.Play(clip, Settings(1.0f, false));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot) return;
    AudioSystem& system = AudioSystem::Instance();
    // Finished shots are dropped here, where the list grows, so it does not pile up over a long
    // run.
    std::erase_if(shots, [&](const Shot& s) { return !system.IsPlaying(s.voice); });
    shots.push_back({system.Play(shot, Settings(std::max(0.0f, volumeScale), true)), volumeScale});
}

void AudioSource::Stop() {
    AudioSystem& system = AudioSystem::Instance();
    system.Stop(voice);
    voice = 0;
    for (const Shot& shot : shots) system.Stop(shot.voice);
    shots.clear();
}

// Pausing holds only the source's own clip; one-shots play on.
void AudioSource::Pause() { AudioSystem::Instance().SetPaused(voice, true); }

void AudioSource::UnPause() { AudioSystem::Instance().SetPaused(voice, false); }

bool AudioSource::IsPlaying() const {
    const AudioSystem& system = AudioSystem::Instance();
    // The own voice may be paused, so it must be running; for shots, which Pause leaves alone,
    // being in the system is enough.
    if (system.IsRunning(voice)) return true;
    return std::any_of(shots.begin(), shots.end(), [&](const Shot& s) { return system.IsPlaying(s.voice); });
}

float AudioSource::Time() const { return AudioSystem::Instance().Time(voice); }

void AudioSource::SetTime(float seconds) { AudioSystem::Instance().SetTime(voice, seconds); }

void AudioSource::OnEnable() {
    // This runs on every enable, and since OnDisable stopped the voice, the clip starts again from
    // its beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// A missing field keeps its current value. A "clip" or "output" that is not a string is skipped,
// while a wrong type in the other fields makes json's value() throw.
void AudioSource::ReadFields(const nlohmann::json& fields) {
    if (auto found = fields.find("clip"); found != fields.end() && found->is_string()) {
        clip = Resources::Load<AudioClip>(found->get<std::string>());
    }
    playOnAwake = fields.value("playOnAwake", playOnAwake);
    volume = std::clamp(fields.value("volume", volume), 0.0f, 1.0f);
    pitch = fields.value("pitch", pitch);
    pan = std::clamp(fields.value("panStereo", pan), -1.0f, 1.0f);
    loop = fields.value("loop", loop);
    mute = fields.value("mute", mute);
    if (auto found = fields.find("output"); found != fields.end() && found->is_string()) {
        auto groups = AudioMixer::Instance().FindMatchingGroups(found->get<std::string>());
        // An unknown name leaves the group as it was.
        if (!groups.empty()) group = groups.front();
    }
}

}  // namespace engine
