#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

// The hero's dash energy. The bar eases towards the energy it is told at a fixed rate, on the game's scaled time
// so it stands still while the game is paused; while it fills it glows ("FillBar"); full, it flashes ("Alert"),
// its icon lights up and the ready sound plays once.
class DashBar : public engine::Behaviour {
public:
    static constexpr float FILL_TICKER_TIMER = 0.5f;

    float DashBarUpdateSpeed = 0.5f;  // fraction of the bar per second

    // Fields: the paths of "icon", "dashBar", "dashBarEffect" (images) and "m_AlertAnimator" (an animator's
    // object, the bar's own when absent); "DashBarUpdateSpeed".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The energy now, 0 to 1; a negative value is ignored.
    void UpdateBarWithPercentage(float percentage);
    // Shows the energy last told at once.
    void ResetAll();

    float TargetPercent() const { return m_currentPercent; }
    float ShownPercent() const { return m_lastPercent; }
    bool IsFull() const { return IsTriggeredFullEnergy; }
    float FillTicker() const { return fill_ticker; }

private:
    void UpdateBar(float value);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> dashBar;
    engine::Ref<engine::Image> dashBarEffect;
    engine::Rect rect;
    bool IsTriggeredFullEnergy = false;
    engine::Ref<engine::Animator> m_AlertAnimator;
    float m_currentPercent = 0.0f;
    float m_lastPercent = 0.0f;
    float fill_ticker = 0.0f;
    std::string iconPath, barPath, effectPath, animatorPath;
};

REGISTER_COMPONENT(DashBar);
