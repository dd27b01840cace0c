#pragma once

#include <memory>

#include "engine/anim/AnimatedFields.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

// The aura round an invincible hero (the shield bubble, or the dash's streaks). It shows the hero's two shield
// colours, blended by a ratio its own clip drives. Told to end, its clip fades it out and the fade's last event
// hands it back to its pool: the hero has let go of it by then.
class PlayerShield : public engine::Behaviour {
public:
    static constexpr const char* END_TRIGGER = "End";
    static constexpr const char* LOOP_STATE = "Pulse";

    // Fields in their declared order.
    engine::Color color = engine::Color::White();
    engine::Color color2 = engine::Color::White();
    float colorRatio = 0.0f;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    // After the animator's step, so the colour shows this frame's blend.
    void LateUpdate() override;

    // The hero's colours; a pooled aura taken again starts its pulse over.
    void Setup(engine::Color first, engine::Color second);
    void End();
    bool IsEnding() const { return ending; }
    // The fade's last event: back to the spawner, which puts it back in its pool.
    void Finish();

private:
    void Bind();
    void ApplyColor() const;

    bool ending = false;
};

REGISTER_COMPONENT(PlayerShield);
REGISTER_ANIMATED_FLOAT(PlayerShield, "colorRatio", [](PlayerShield& s, float v) { s.colorRatio = v; });
