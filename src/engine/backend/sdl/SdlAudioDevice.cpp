/*
 * Plays voices on the channels of SDL_mixer. Open brings up SDL audio and then the mixer,
 * returning null if the device cannot be opened, and the destructor takes them down again. Start
 * decodes a clip once, keeps the chunk by clip id and hands out a handle mapped to a channel.
 * Update and Stop go through that map, so a handle whose channel has passed to a later sound does
 * nothing.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// At most this many sounds are heard at once; the next one gets -1 from Start and is only timed.
constexpr int CHANNELS = 64;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    // On a machine without a sound card the sound libraries list every device they tried on standard error.
    // No sound device is no fault: the game keeps its sounds' timing on the silent device, and says so only in
    // its log.
    Log::QuietLibraries quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("[Audio] No audio device, sounds are timed silently: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("[Audio] No audio device, sounds are timed silently: ") + Mix_GetError());
        // No device object exists on this path, so its destructor cannot undo the
        // SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::~SdlAudioDevice() {
    Log::QuietLibraries quiet;
    // Channels are halted first so that none is still reading a chunk as it is freed, and chunks
    // are freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    if (auto found = chunks.find(clip.Id()); found != chunks.end()) return found->second;
    SDL_RWops* stream = SDL_RWFromConstMem(clip.Bytes().data(), static_cast<int>(clip.Bytes().size()));
    // The 1 makes the mixer close the stream, even on failure. Decoding finishes inside the call,
    // so the clip's bytes are not needed afterwards.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) Log::Warning("[Audio] Cannot decode " + clip.Name() + ": " + Mix_GetError());
    // A failed decode is stored as null too, so a broken clip is tried and logged once, not at
    // every play.
    chunks[clip.Id()] = chunk;
    return chunk;
}

int SdlAudioDevice::Start(const AudioClip& clip, const VoiceOutput& output) {
    auto* chunk = static_cast<Mix_Chunk*>(ChunkFor(clip));
    if (chunk == nullptr) return -1;
    // SDL_mixer has no resampling per channel, so pitch only changes how long the voice is timed.
    const int channel = Mix_PlayChannel(-1, chunk, output.loop ? -1 : 0);
    if (channel < 0) return -1;
    // A channel whose sound ran out is free for reuse while its old handle is still mapped.
    // Dropping that entry keeps the old voice from changing or stopping the new sound.
    std::erase_if(channelOfHandle, [channel](const auto& entry) { return entry.second == channel; });
    const int handle = nextHandle++;
    channelOfHandle[handle] = channel;
    // Volume, pan and pause belong to the channel, so they are set at once in place of what its
    // last sound left.
    Update(handle, output);
    return handle;
}

int SdlAudioDevice::ChannelOf(int handle) const {
    auto found = channelOfHandle.find(handle);
    return found == channelOfHandle.end() ? -1 : found->second;
}

void SdlAudioDevice::Update(int handle, const VoiceOutput& output) {
    const int channel = ChannelOf(handle);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(output.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float pan = std::clamp(output.pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 gives 255 and 255, 0.5 gives 128 left and 255 right, -1
    // gives 255 and 0.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    if (output.paused) {
        Mix_Pause(channel);
    } else if (Mix_Paused(channel)) {
        Mix_Resume(channel);
    }
}

void SdlAudioDevice::Stop(int handle) {
    const int channel = ChannelOf(handle);
    if (channel >= 0) Mix_HaltChannel(channel);
    channelOfHandle.erase(handle);
}

}  // namespace engine
