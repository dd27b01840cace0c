/*
 * Keeps one volume and one pause flag in a function-local static, so every AudioListener component
 * shares them, and AudioSystem reads them whenever it works out a voice's output.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

float AudioListener::Volume() { return State().volume; }
void AudioListener::SetVolume(float volume) { State().volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::Paused() { return State().paused; }
void AudioListener::SetPaused(bool paused) { State().paused = paused; }
void AudioListener::ResetForTests() { State() = {}; }

}  // namespace engine
