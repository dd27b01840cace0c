#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "generation/RigmotionWrapper.h"

// Puts the test character under its object running without end, to see a rig move in a scene.
class TestRigmotion : public engine::Behaviour {
public:
    void Start() override;

    std::unique_ptr<RigmotionWrapper> animator;
    // How many passes it has heard end that were of a state named "walk" (it plays "Run", so none).
    int walkLoops = 0;
};

REGISTER_COMPONENT(TestRigmotion);
