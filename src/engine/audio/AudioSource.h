#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

// A sound player on an object: one clip of its own (play, pause, stop, loop), any number of one-shots
// over it, and settings that apply to both at once. It plays for its clip's length, device or not.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;

    float Volume() const { return volume; }
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    float PanStereo() const { return pan; }
    void SetPanStereo(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool Mute() const { return mute; }
    void SetMute(bool value);
    std::shared_ptr<AudioMixerGroup> OutputAudioMixerGroup() const { return group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value);

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Its own clip or a one-shot is sounding (a paused clip is not playing).
    bool IsPlaying() const;
    // Seconds into its own clip.
    float Time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Fields: "clip" (resource path), "playOnAwake", "volume", "pitch", "panStereo", "loop", "mute",
    // "output" (a mixer group name: "Music", "SFX", "Ambience").
    void ReadFields(const nlohmann::json& fields) override;

private:
    AudioSystem::VoiceSettings Settings(float volumeScale, bool oneShot) const;
    void Refresh();

    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> group;
    AudioSystem::VoiceId voice = 0;
    struct Shot {
        AudioSystem::VoiceId voice;
        float scale;
    };
    mutable std::vector<Shot> shots;
};

REGISTER_COMPONENT(AudioSource);

}  // namespace engine
