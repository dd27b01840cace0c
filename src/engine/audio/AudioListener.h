#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// The ears of the scene. Its volume scales everything heard, and pausing it holds every voice where it is
// (timing included) until it is resumed.
class AudioListener : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);
    static bool Paused();
    static void SetPaused(bool paused);
    static void ResetForTests();
};

REGISTER_COMPONENT(AudioListener);

}  // namespace engine
