#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// Every sound playing, timed by the clips' lengths. Sources start voices here; the frame advances them by
// real time (a paused game still hears its menus), and a voice that is not looping ends at its clip's end.
class AudioSystem {
public:
    using VoiceId = std::uint64_t;

    struct VoiceSettings {
        float volume = 1.0f;
        float pan = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        std::shared_ptr<AudioMixerGroup> group;  // none: straight to the master
        std::string source;                      // the name of the object playing it, for logs and tests
        bool oneShot = false;
    };

    // A record of each sound started, for the test harness's event log.
    struct PlayRecord {
        std::string clip;
        std::string source;
        std::string group;
        float volume = 1.0f;
        bool oneShot = false;
    };
    using PlayObserver = std::function<void(const PlayRecord&)>;

    static AudioSystem& Instance();
    // A fresh system on the null device, nothing playing.
    static void ResetForTests();

    // Takes over the sound output; voices already playing stay timed but silent.
    void UseDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device; }

    // 0 for a missing clip.
    VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void Update(VoiceId voice, const VoiceSettings& settings);
    // Seconds into the clip; 0 for a voice that is not playing.
    float Time(VoiceId voice) const;
    void SetTime(VoiceId voice, float seconds);
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Playing and not paused, in one look-up: channels ask it of their voice whenever a sound wants a free one.
    bool IsRunning(VoiceId voice) const;
    int PlayingCount() const { return static_cast<int>(voices.size()); }

    // Advances every voice by real seconds and applies the mixer's current volumes.
    void Advance(float realSeconds);

    void SetPlayObserver(PlayObserver observer) { observer = std::move(observer); }

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;
        bool paused = false;
        int handle = -1;
    };
    AudioSystem();
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    VoiceOutput OutputOf(const Voice& voice) const;

    std::unique_ptr<AudioDevice> device;
    std::vector<Voice> voices;
    VoiceId nextId = 1;
    PlayObserver observer;
};

}  // namespace engine
