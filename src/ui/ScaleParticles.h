#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Makes a particle effect as big as the object it is spawned under: when the object is made, its particle
// system's start size is multiplied once by the horizontal scale of the object's root. The root's later
// scaling is not followed, so particles already flying keep their size.
class ScaleParticles : public engine::Behaviour {
public:
    void Awake() override;
};

REGISTER_COMPONENT(ScaleParticles);
