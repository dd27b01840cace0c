#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

class GameCamera;

// The layered background of an environment, scrolled with the camera. Least form: the calls Game makes on the
// current one; the layers come with the backgrounds themselves.
class Background : public engine::Behaviour {
public:
    void Run(float dt) { (void)dt; }
    void Reset() {}
    // Retires the background with its scene object.
    void Kill();
    void SetGameCamera(GameCamera* camera) { (void)camera; }
};

REGISTER_COMPONENT(Background);
