#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "generation/BackgroundLayer.h"

namespace engine {
class Animator;
}

// One bubble of a bubble layer: put somewhere and popped.
class Bubble : public engine::Component {
public:
    // Its own, or the first under it, found when it first pops.
    engine::Animator* animator = nullptr;

    static constexpr const char* POP_STATE = "Bubble_Pop";

    // Moves it to a local position (keeping its depth) and plays its pop from the start.
    void Play(engine::Vector2 position);
    // Moves it left.
    void Move(float amount);
};

// Bubbles that pop at random places in a box, one after another at random intervals, made once and reused in
// turn.
class BackgroundLayerBubble : public BackgroundLayerProcessor {
public:
    engine::Vector2 From;
    engine::Vector2 To;
    float SpawnOffsetFrom = 0.1f;
    float SpawnOffsetTo = 1.0f;
    std::string BubbleTemplate;
    float AnimTime = 1.1f;
    std::vector<Bubble*> bubbles;
    float counter = 0.0f;
    float SpawnOffset = 0.0f;
    int index = 0;
    float lastMovePos = 0.0f;

    void Init() override;
    void Run(float dt, float moveTarget) override;
    void Reset() override;
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(Bubble);
REGISTER_COMPONENT(BackgroundLayerBubble);
