/*
 * Takes one notice at a time through its states: Display sets the text and icon and starts the
 * delay, Update counts first the delay and then the stay, and the end of the close brings it back
 * to IDLE. Requests that arrive in between go into a queue, which Update empties from the front
 * whenever it finds the popup idle. With an animator, the close ends only when the clip's event
 * calls OnFinishClose.
 */
#include "ui/MissionCompletedPopup.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/SoundMgr.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_ANIMATION_EVENT(MissionCompletedPopup, OnFinishClose);

void MissionCompletedPopup::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    namePath = ui_binding::ReadString(fields, "MissionName");
    iconPath = ui_binding::ReadString(fields, "MissionIcon");
    animatorPath = ui_binding::ReadString(fields, "m_animator");
    TimeDisplay = fields.value("TimeDisplay", TimeDisplay);
    FADE_IN_TIME = fields.value("FADE_IN_TIME", FADE_IN_TIME);
}

void MissionCompletedPopup::Awake() {
    MissionName = ui_binding::FindComponent<engine::Text>(Owner(), namePath, "MissionCompletedPopup");
    MissionIcon = ui_binding::FindComponent<engine::Image>(Owner(), iconPath, "MissionCompletedPopup");
    m_animator = animatorPath.empty()
                     ? GetComponent<engine::Animator>()
                     : ui_binding::FindComponent<engine::Animator>(Owner(), animatorPath, "MissionCompletedPopup");
}

void MissionCompletedPopup::Display(const std::string& missionName, const std::string& missionIcon,
                                    SoundDefine::UI appearSFX, SoundDefine::UI disappearSFX) {
    m_appearSFX = appearSFX;
    m_disappearSFX = disappearSFX;
    if (m_state != State::IDLE) {
        m_missionStack.push_back({missionName, missionIcon});
        return;
    }
    m_fadeInTime = FADE_IN_TIME;
    m_state = State::PREDISPLAY;
    if (engine::Text* text = MissionName.Get()) text->SetText(missionName);
    const UIManager* ui = UIManager::Instance();
    ui_binding::ShowSprite(MissionIcon.Get(), ui != nullptr ? ui->GetMissionIconByName(missionIcon) : nullptr);
}

void MissionCompletedPopup::Update() {
    // Real time: a notice runs its course over a paused game too.
    const float dt = engine::Time::UnscaledDeltaTime();
    engine::Animator* animator = m_animator.Get();
    switch (m_state) {
        case State::IDLE:
            if (!m_missionStack.empty()) {
                // Copied out first, because pop_front destroys the element. The state is IDLE
                // here, so Display starts the notice instead of queueing it again.
                const MissionDisplayContent next = m_missionStack.front();
                m_missionStack.pop_front();
                Display(next.MissionDescription, next.MissionIcon, SoundDefine::UI::OBJECTIVE_COMPLETE_IN,
                        SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
            }
            break;
        case State::PREDISPLAY:
            m_fadeInTime -= dt;
            // With a delay of 0.3 and frames of 0.125 s the rest goes 0.175, 0.05, -0.075, so the
            // notice comes in on the third frame.
            if (m_fadeInTime > 0.0f) break;
            if (animator != nullptr) animator->SetTrigger("Display");
            Play(m_appearSFX);
            m_state = State::DISPLAY;
            // The fall-through adds this frame's time at once, so the stay starts at dt and not at
            // 0.
            Timer = 0.0f;
            [[fallthrough]];
        case State::DISPLAY:
            Timer += dt;
            // A timer equal to TimeDisplay still stays; the notice goes out on the first frame
            // past it. PlusTime brings that moment closer by raising the same timer.
            if (Timer <= TimeDisplay) break;
            Play(m_disappearSFX);
            m_state = State::CLOSING;
            if (animator != nullptr) {
                animator->SetTrigger("Close");
            } else {
                // Nothing would ever end the close.
                OnFinishClose();
            }
            break;
        // Time does not end this state: OnFinishClose or Reset does.
        case State::CLOSING:
            break;
    }
}

// Does not start the next notice itself; the next Update sees IDLE and takes it from the queue.
void MissionCompletedPopup::OnFinishClose() { m_state = State::IDLE; }

// Cuts the current notice short. Both triggers are withdrawn before "Idle" is set, so one not yet
// taken cannot move the animator on afterwards. The queue is kept, so a waiting notice starts on
// the next Update unless ClearMissionStack is called too.
void MissionCompletedPopup::Reset() {
    if (m_state == State::IDLE) return;
    if (engine::Animator* animator = m_animator.Get()) {
        animator->ResetTrigger("Display");
        animator->ResetTrigger("Close");
        animator->SetTrigger("Idle");
    }
    m_state = State::IDLE;
}

// Looks at the direct parent only; a popup nested one level deeper would make its sounds.
bool MissionCompletedPopup::IsSilent() const {
    const engine::SceneObject* parent = Owner().Parent();
    return parent != nullptr && parent->Name() == DROP_DOWN_NAME;
}

void MissionCompletedPopup::Play(SoundDefine::UI sound) const {
    if (!IsSilent() && sound != SoundDefine::UI::NONE) SoundMgr::Instance().PlaySFX_UI(sound);
}

engine::Text* MissionCompletedPopup::NameText() const { return MissionName.Get(); }

engine::Image* MissionCompletedPopup::Icon() const { return MissionIcon.Get(); }
