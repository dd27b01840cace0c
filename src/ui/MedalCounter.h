#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"
#include "ui/ICounter.h"

namespace engine {
class Animator;
}  // namespace engine

// The medal count on a bar. It does not jump to a new balance but counts towards it a step a frame, each step
// bigger than the last (6, 7, 8 ... medals), so a rich run rolls up quickly and a single medal still shows.
class MedalCounter : public ICounter {
public:
    static constexpr int32_t baseMedalUpdateSpeed = 5;
    static constexpr float incSpeedRatio = 0.2f;
    // The controller for devices that draw texts plainly: no bounce on a change.
    static constexpr const char* LOW_QUALITY_CONTROLLER = "UI/ChangeMedalValueLow";

    explicit MedalCounter(engine::Text* text);

    void Update(float dt) override;
    void Restart() override { Init(); }
    void ApplyTextField(engine::Text* text) override;
    // Shows the saved balance at once.
    void Init();

    int32_t CurrentMedal() const { return currentMedal; }

private:
    void Show();

    engine::Ref<engine::Text> txtField;
    int32_t currentMedal = 0;
    float incSpeed = 1.0f;
    engine::Ref<engine::Animator> textChangeAnim;
};
