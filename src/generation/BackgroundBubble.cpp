/*
 * Keeps a fixed pool of bubbles and pops them in turn at random spots and intervals. Init sizes
 * the pool from the animation time and the shortest interval; Run starts at most one pop, then
 * shifts the whole pool against the camera's movement. A missing template refuses the layer and
 * leaves the pool empty, which Run tolerates.
 */
#include "generation/BackgroundBubble.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

void Bubble::Play(engine::Vector2 position) {
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition({position.x, position.y, transform.LocalPosition().z});
    if (animator == nullptr) animator = Owner().GetComponentInChildren<engine::Animator>(true);
    if (animator != nullptr) animator->Play(POP_STATE, 0, 0.0f);
}

void Bubble::Move(float amount) { GetTransform().Translate({-amount, 0.0f, 0.0f}); }

void BackgroundLayerBubble::ReadFields(const nlohmann::json& fields) {
    BackgroundLayerProcessor::ReadFields(fields);
    From = ReadVector2(fields, "From", From);
    To = ReadVector2(fields, "To", To);
    SpawnOffsetFrom = fields.value("SpawnOffsetFrom", SpawnOffsetFrom);
    SpawnOffsetTo = fields.value("SpawnOffsetTo", SpawnOffsetTo);
    BubbleTemplate = fields.value("BubbleTemplate", BubbleTemplate);
    AnimTime = fields.value("AnimTime", AnimTime);
}

void BackgroundLayerBubble::Init() {
    // No texture of its own: the bubbles draw themselves.
    if (SpawnOffsetFrom <= 0.0f) SpawnOffsetFrom = 0.05f;
    std::shared_ptr<engine::Template> bubbleTemplate =
        BubbleTemplate.empty() ? nullptr : engine::Resources::Load<engine::Template>(BubbleTemplate);
    if (!bubbleTemplate) {
        Refuse(BubbleTemplate.empty() ? "bubbles without a template" : "no bubble template \"" + BubbleTemplate + "\"");
        return;
    }
    // Enough bubbles for a pop to end before its turn comes again at the shortest interval: 1.1 /
    // 0.25 = 4.4 rounds up to 5, plus 1 makes 6, and six intervals last 1.5.
    const int count = static_cast<int>(std::ceil(AnimTime / SpawnOffsetFrom)) + 1;
    bubbles.clear();
    bubbles.reserve(static_cast<std::size_t>(std::max(count, 0)));
    const int layer = Owner().Layer();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* made = bubbleTemplate->Instantiate(&Owner());
        if (made == nullptr) continue;
        // On the background's render layer, so they show and hide with it.
        made->ForEachInTree([layer](engine::SceneObject& node) { node.SetLayer(layer); });
        Bubble* bubble = made->GetComponent<Bubble>();
        if (bubble == nullptr) bubble = made->AddComponent<Bubble>();
        bubbles.push_back(bubble);
    }
    counter = 0.0f;
    index = 0;
    lastMovePos = 0.0f;
    SpawnOffset = engine::Random::Range(SpawnOffsetFrom, SpawnOffsetTo);
}

void BackgroundLayerBubble::Run(float dt, float moveTarget) {
    counter += dt;
    // One bubble a frame at most, however long the frame.
    if (counter > SpawnOffset && !bubbles.empty()) {
        // The surplus is kept rather than cleared, so late frames do not stretch the average
        // interval: 0.75 against 0.5 leaves 0.25.
        counter -= SpawnOffset;
        const float x = engine::Random::Range(From.x, To.x);
        const float y = engine::Random::Range(From.y, To.y);
        bubbles[static_cast<std::size_t>(index)]->Play({x, y});
        index = (index + 1) % static_cast<int>(bubbles.size());
        SpawnOffset = engine::Random::Range(SpawnOffsetFrom, SpawnOffsetTo);
    }
    // Only the change since the last Run counts: a camera going from 10 to 12 at a scale of 0.5
    // moves every bubble 1 to the left, the one just placed included.
    const float move = (moveTarget - lastMovePos) * layerInfo.scale;
    for (Bubble* bubble : bubbles) bubble->Move(move);
    lastMovePos = moveTarget;
}

// Expects the camera to start again at x = 0, since the next Run shifts by the distance from
// there. The spawn timer and the turn carry on.
void BackgroundLayerBubble::Reset() {
    layerOffsetUs = 0.0f;
    lastMovePos = 0.0f;
}
