/*
 * Keeps the list of playing voices and moves their positions itself, so the device never decides
 * when a sound ends. Play appends a voice and starts it on the device; later calls find it by id,
 * change it and may send the device a newly computed output. Advance then moves, wraps or removes
 * voices and sends every remaining output again, which is how mixer and listener changes reach
 * sounds already playing. An ended voice is simply gone from the list, and calls with its id do
 * nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"

namespace engine {

// Starting on the silent device means device is never null, so no call has to check it.
AudioSystem::AudioSystem() : device(std::make_unique<NullAudioDevice>()) {}

AudioSystem& AudioSystem::Instance() {
    // Never deleted, so sources destroyed during program exit can still stop their voices.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

void AudioSystem::ResetForTests() {
    AudioSystem& system = Instance();
    for (const Voice& voice : system.voices) system.device->Stop(voice.handle);
    // nextId is not reset, so an id kept from before cannot name a new voice.
    system.voices.clear();
    system.device = std::make_unique<NullAudioDevice>();
    system.observer = nullptr;
    AudioListener::ResetForTests();
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> next) {
    if (!next) next = std::make_unique<NullAudioDevice>();
    for (Voice& voice : voices) {
        device->Stop(voice.handle);
        // Handles belong to the device that gave them; kept, the same number could steer another
        // sound on the next one.
        voice.handle = -1;
    }
    device = std::move(next);
}

// Voices are appended with rising ids and removed without reordering, so the list stays sorted by id: every
// channel asks after its voice each time a sound looks for a free one, and a burst of pickups keeps hundreds playing.
AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const AudioSystem*>(this)->Find(id));
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    // Ids start at 1: a source that never played, or was stopped, holds 0 and has nothing to look for.
    if (id == 0) return nullptr;
    // With ids 3, 5 and 9, a search for 4 lands on 5, so the id must still be compared before it
    // counts as found.
    auto found = std::lower_bound(voices.begin(), voices.end(), id, [](const Voice& v, VoiceId key) { return v.id < key; });
    return found == voices.end() || found->id != id ? nullptr : &*found;
}

VoiceOutput AudioSystem::OutputOf(const Voice& voice) const {
    VoiceOutput output;
    const float mixer = AudioMixer::Instance().Gain(voice.settings.group.get());
    // Volume 0.5, mixer 0.1 and listener 0.5 give 0.025. Only the source volume is clamped here,
    // so a mixer boost can lift the gain above 1.
    output.gain = voice.settings.mute ? 0.0f : std::clamp(voice.settings.volume, 0.0f, 1.0f) * mixer * AudioListener::Volume();
    output.pan = std::clamp(voice.settings.pan, -1.0f, 1.0f);
    output.pitch = voice.settings.pitch;
    output.loop = voice.settings.loop;
    // The two pauses stay separate: resuming the listener leaves a voice paused by its source on
    // hold.
    output.paused = voice.paused || AudioListener::Paused();
    return output;
}

AudioSystem::VoiceId AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    Voice voice;
    voice.id = nextId++;
    voice.clip = clip;
    voice.settings = settings;
    // A handle of -1 is kept like any other: the voice is silent but still timed.
    voice.handle = device->Start(*clip, OutputOf(voice));
    voices.push_back(voice);
    if (observer) {
        observer({clip->Name(), settings.source, settings.group ? settings.group->Name() : "", settings.volume,
                  settings.oneShot});
    }
    return voice.id;
}

void AudioSystem::Stop(VoiceId id) {
    const Voice* found = Find(id);
    if (found == nullptr) return;
    // The device goes first, because erasing the voice invalidates found.
    device->Stop(found->handle);
    voices.erase(voices.begin() + (found - voices.data()));
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
    if (Voice* voice = Find(id); voice != nullptr && voice->paused != paused) {
        voice->paused = paused;
        device->Update(voice->handle, OutputOf(*voice));
    }
}

void AudioSystem::Update(VoiceId id, const VoiceSettings& settings) {
    if (Voice* voice = Find(id)) {
        voice->settings = settings;
        device->Update(voice->handle, OutputOf(*voice));
    }
}

float AudioSystem::Time(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? static_cast<float>(voice->position) : 0.0f;
}

void AudioSystem::SetTime(VoiceId id, float seconds) {
    // A voice set to its clip's end is removed by the next Advance, or wraps to 0 if it loops.
    if (Voice* voice = Find(id)) voice->position = std::clamp<double>(seconds, 0.0, voice->clip->Length());
}

bool AudioSystem::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

bool AudioSystem::IsPaused(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice != nullptr && voice->paused;
}

bool AudioSystem::IsRunning(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice != nullptr && !voice->paused;
}

void AudioSystem::Advance(float realSeconds) {
    const double step = std::max(0.0f, realSeconds);
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& voice = *it;
        const double length = voice.clip->Length();
        // Pitch sets the speed and its sign is ignored: 0.5 s at pitch -2 moves 1 s forward, and
        // pitch 0 stands still.
        if (!voice.paused && !AudioListener::Paused()) voice.position += step * std::fabs(voice.settings.pitch);
        // A looping clip of zero length takes the other branch and ends, since fmod by zero would
        // give NaN.
        if (voice.settings.loop && length > 0.0) {
            // Position 2.5 in a 2 s clip becomes 0.5; a step longer than several laps wraps just
            // as well.
            voice.position = std::fmod(voice.position, length);
        } else if (voice.position >= length) {
            device->Stop(voice.handle);
            // erase returns the following voice, so the loop continues without the increment,
            // which would skip one.
            it = voices.erase(it);
            continue;
        }
        device->Update(voice.handle, OutputOf(voice));
        ++it;
    }
}

}  // namespace engine
