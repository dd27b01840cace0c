#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

class GameCamera;

// The background of an environment: its sky, kept behind the level wherever the camera goes. The scrolling
// layers come with the backgrounds' own art later; until then the background is the sky alone.
class Background : public engine::Behaviour {
public:
    // Stays centred on the camera's view.
    void Run(float dt);
    void Reset() {}
    // Retires the background with its scene object.
    void Kill();
    void SetGameCamera(GameCamera* camera);

private:
    engine::Ref<GameCamera> gameCamera;
};

REGISTER_COMPONENT(Background);
