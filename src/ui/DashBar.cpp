/*
 * Moves a shown energy value towards a told one and paints it on two images.
 * UpdateBarWithPercentage only stores the target and starts the glow; Update then runs the glow's
 * timer and moves the shown value frame by frame, and UpdateBar writes the fill and handles
 * crossing the full mark in either direction. The full flag is shared by the setter and the
 * painter: it keeps the alert and the sound to one per fill and stops a full bar from glowing
 * again.
 */
#include "ui/DashBar.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "progression/SoundMgr.h"
#include "ui/UIBinding.h"

namespace {
const engine::Color FULL_ICON = engine::Color::White();
const engine::Color CHARGING_ICON{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void DashBar::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    iconPath = ui_binding::ReadString(fields, "icon");
    barPath = ui_binding::ReadString(fields, "dashBar");
    effectPath = ui_binding::ReadString(fields, "dashBarEffect");
    animatorPath = ui_binding::ReadString(fields, "m_AlertAnimator");
    DashBarUpdateSpeed = fields.value("DashBarUpdateSpeed", DashBarUpdateSpeed);
}

void DashBar::Awake() {
    icon = ui_binding::FindComponent<engine::Image>(Owner(), iconPath, "DashBar");
    dashBar = ui_binding::FindComponent<engine::Image>(Owner(), barPath, "DashBar");
    dashBarEffect = ui_binding::FindComponent<engine::Image>(Owner(), effectPath, "DashBar");
    m_AlertAnimator = animatorPath.empty() ? GetComponent<engine::Animator>()
                                           : ui_binding::FindComponent<engine::Animator>(Owner(), animatorPath, "DashBar");
    if (const engine::RectTransform* box = Owner().GetRectTransform()) rect = box->LocalRect();
    m_currentPercent = m_lastPercent = 0.0f;
}

void DashBar::OnEnable() { ResetAll(); }

void DashBar::ResetAll() {
    // The jump skips the easing but still goes through UpdateBar, so a full target sets off the
    // alert and the sound here too unless the bar was already full.
    m_lastPercent = m_currentPercent;
    UpdateBar(m_lastPercent);
}

void DashBar::UpdateBarWithPercentage(float percentage) {
    if (percentage < 0.0f) return;
    // The rise is measured against the shown value, not the previous target: with 0.4 shown, 0.6
    // starts the glow and 0.3 does not. Each such call restarts the timer, so the glow ends half a
    // second after the last one.
    if (percentage > m_lastPercent && !IsTriggeredFullEnergy) {
        fill_ticker = FILL_TICKER_TIMER;
        engine::Animator* animator = m_AlertAnimator.Get();
        if (animator != nullptr && Owner().ActiveInHierarchy() && !animator->GetBool("FillBar")) {
            animator->SetBool("FillBar", true);
        }
    }
    m_currentPercent = percentage;
}

void DashBar::Update() {
    // The game's own time: a paused run holds the bar where it is.
    const float dt = engine::Time::DeltaTime();
    if (fill_ticker > 0.0f) {
        fill_ticker -= dt;
        if (fill_ticker <= 0.0f) {
            fill_ticker = 0.0f;
            engine::Animator* animator = m_AlertAnimator.Get();
            if (animator != nullptr && animator->GetBool("FillBar")) animator->SetBool("FillBar", false);
        }
    }
    // Exact comparison works because the easing below ends by assigning the target itself, not a
    // sum that lands near it.
    if (m_lastPercent == m_currentPercent) return;
    // At the default speed of 0.5, a frame of 0.02 s moves the bar by 0.01, so a whole fill takes
    // 2 s.
    const float step = DashBarUpdateSpeed * dt;
    if (m_lastPercent < m_currentPercent) {
        m_lastPercent = m_lastPercent + step >= m_currentPercent ? m_currentPercent : m_lastPercent + step;
    } else {
        m_lastPercent = m_lastPercent - step <= m_currentPercent ? m_currentPercent : m_lastPercent - step;
    }
    UpdateBar(m_lastPercent);
}

void DashBar::UpdateBar(float value) {
    engine::Animator* animator = m_AlertAnimator.Get();
    // Tests the shown value, so the alert waits until the easing reaches the top even if the
    // target was 1 long before.
    if (value >= 1.0f && !IsTriggeredFullEnergy) {
        if (engine::Image* image = icon.Get()) image->color = FULL_ICON;
        if (animator != nullptr) {
            animator->SetTrigger("Alert");
            animator->SetBool("FillBar", false);
        }
        fill_ticker = 0.0f;
        IsTriggeredFullEnergy = true;
        SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POWERBAR_READY);
        value = 1.0f;
    }
    if (value < 1.0f) {
        // Only a bar that leaves the full state sends "Idle"; one that is still charging does not.
        if (IsTriggeredFullEnergy && animator != nullptr) animator->SetTrigger("Idle");
        if (engine::Image* image = icon.Get()) image->color = CHARGING_ICON;
        IsTriggeredFullEnergy = false;
    }
    if (engine::Image* image = dashBar.Get()) image->SetFillAmount(value);
    if (engine::Image* image = dashBarEffect.Get()) image->SetFillAmount(value);
}
