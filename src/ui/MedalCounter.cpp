/*
 * Rolls a displayed medal number towards the balance kept in GameSave. The constructor attaches
 * the text and its optional animator, then Init jumps straight to the saved balance. After that
 * Update compares the two numbers on each call, moves the shown one, fires a trigger for the
 * direction and lets Show write the localized result. The balance itself is only read here.
 */
#include "ui/MedalCounter.h"

#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"

MedalCounter::MedalCounter(engine::Text* text) {
    ApplyTextField(text);
    if (text != nullptr) {
        text->SetText("0");
        textChangeAnim = text->GetComponent<engine::Animator>();
    }
    engine::Animator* animator = textChangeAnim.Get();
    if (animator != nullptr && GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::FONT_LEVEL) == 0) {
        if (auto low = engine::Resources::Load<engine::AnimatorController>(LOW_QUALITY_CONTROLLER)) {
            animator->SetController(std::move(low));
        }
    }
    Init();
}

void MedalCounter::ApplyTextField(engine::Text* text) { txtField = text; }

void MedalCounter::Init() {
    currentMedal = GameSave::Instance().MedalAmount();
    Show();
}

void MedalCounter::Update(float dt) {
    (void)dt;  // a step a frame, whatever the frame's length or the game's time scale
    const int32_t saved = GameSave::Instance().MedalAmount();
    if (currentMedal == saved) {
        // Reaching the balance resets the speed, so the next change starts again at 6 and not at
        // the pace the last one ended on.
        incSpeed = 1.0f;
        return;
    }
    engine::Animator* animator = textChangeAnim.Get();
    if (saved < currentMedal) {
        incSpeed += incSpeedRatio;
        currentMedal -= static_cast<int32_t>(incSpeed * static_cast<float>(baseMedalUpdateSpeed));
        if (animator != nullptr) animator->SetTrigger("Decrease");
        if (currentMedal < saved) currentMedal = saved;
    }
    if (currentMedal < saved) {
        incSpeed += incSpeedRatio;
        currentMedal += static_cast<int32_t>(incSpeed * static_cast<float>(baseMedalUpdateSpeed));
        if (animator != nullptr) animator->SetTrigger("Increase");
        // Steps can overshoot the balance: from 100 to 110 the sums are 106 and then 113, which is
        // cut to 110.
        if (currentMedal > saved) currentMedal = saved;
    }
    Show();
}

void MedalCounter::Show() {
    if (engine::Text* text = txtField.Get()) text->SetText(Localization::Instance().GetLocalizeNumber(currentMedal));
}
