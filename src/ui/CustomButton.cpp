/*
 * Adds a sound and animator parameters to the engine's button. SetEnable records the wanted look
 * and UpdateLook passes it to the animator, at once if the object is active or else when the
 * button next goes live.
 */
#include "ui/CustomButton.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "progression/SoundMgr.h"
#include "ui/UIBinding.h"

void CustomButton::ReadFields(const nlohmann::json& fields) {
    engine::Button::ReadFields(fields);
    if (const auto it = fields.find("sfx"); it != fields.end()) {
        if (const auto sound = ui_binding::ParseUISound(*it)) {
            sfx = *sound;
        } else {
            // An unknown name is logged and the sound set before, CLICK_BUTTON by default, stays.
            engine::Log::Error("[CustomButton] Unknown sound " + it->dump());
        }
    }
}

void CustomButton::OnLiveChanged(bool live) {
    engine::Button::OnLiveChanged(live);
    isObjectEnable = live;
    if (!live) return;
    // The button can go live many times, but the listener is added once; otherwise one click would
    // play its sound several times.
    if (!isSetUp) {
        isSetUp = true;
        isButtonEnabled = true;
        onClick.AddListener([this] { OnClick(); });
    }
    // An animator only takes parameters while its object is active: a change made meanwhile shows now.
    UpdateLook();
}

void CustomButton::SetEnable(bool enable) {
    isButtonEnabled = enable;
    UpdateLook();
}

void CustomButton::UpdateLook() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (animator != nullptr && Owner().ActiveInHierarchy()) animator->SetBool("Enabled", isButtonEnabled);
}

void CustomButton::OnClick() {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Pressed");
    if (sfx != SoundDefine::UI::NONE) SoundMgr::Instance().PlaySFX_UI(sfx);
}
