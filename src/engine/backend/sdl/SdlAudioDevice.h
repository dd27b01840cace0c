#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays voices through SDL_mixer channels. Open() fails (with one log line) where there is no sound card,
// and the caller keeps the null device.
class SdlAudioDevice final : public AudioDevice {
public:
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    std::string Name() const override { return "sdl"; }
    int Start(const AudioClip& clip, const VoiceOutput& output) override;
    void Update(int handle, const VoiceOutput& output) override;
    void Stop(int handle) override;

private:
    SdlAudioDevice() = default;
    void* ChunkFor(const AudioClip& clip);

    int ChannelOf(int handle) const;

    std::map<std::uint64_t, void*> chunks;  // Mix_Chunk by clip id
    // A channel freed by SDL_mixer can be taken by a newer voice before the older one is told to stop;
    // handles name a start, and only the latest start on a channel may touch it.
    std::map<int, int> channelOfHandle;
    int nextHandle = 0;
};

}  // namespace engine
