#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// What a voice sounds like right now: its final gain (source volume, mute and mixer applied), pan and pitch.
struct VoiceOutput {
    float gain = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

// The sound output. Playback timing is kept by AudioSystem for every device alike, so a voice lasts its
// clip's length whether a sound card plays it or not; a device only makes it heard.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    // A handle for later calls, -1 when the voice cannot be heard (which never stops it being timed).
    virtual int Start(const AudioClip& clip, const VoiceOutput& output) = 0;
    virtual void Update(int handle, const VoiceOutput& output) = 0;
    virtual void Stop(int handle) = 0;
};

// The device of headless runs and machines without a sound card: silent.
class NullAudioDevice final : public AudioDevice {
public:
    std::string Name() const override { return "null"; }
    int Start(const AudioClip&, const VoiceOutput&) override { return -1; }
    void Update(int, const VoiceOutput&) override {}
    void Stop(int) override {}
};

}  // namespace engine
