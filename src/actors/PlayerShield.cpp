/*
 * Drives an aura from Setup, through its pulse, to End and Finish. While it lives, LateUpdate
 * writes the blend of its two colours to the material, using the ratio the clip sets.
 */
#include "actors/PlayerShield.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/render/ColorMath.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"

REGISTER_ANIMATION_EVENT(PlayerShield, Finish);

void PlayerShield::Awake() { Bind(); }

void PlayerShield::Bind() {
    // Its own copy of the material, so that each aura shows its own hero's colours.
    if (auto* sprite = Owner().GetComponentInChildren<engine::SpriteRenderer>(true)) {
        // Called for its effect: the renderer now has its own copy, which SharedMaterial returns
        // on the next line.
        sprite->GetMaterial();
        material = sprite->SharedMaterial();
    }
    animator = Owner().GetComponentInChildren<engine::Animator>(true);
}

void PlayerShield::Setup(engine::Color first, engine::Color second) {
    color = first;
    color2 = second;
    colorRatio = 0.0f;
    ending = false;
    if (!material) Bind();
    if (engine::Animator* a = animator.Get()) {
        // An end trigger left over from an earlier use would cut the new pulse short.
        a->ResetTrigger(END_TRIGGER);
        a->Play(LOOP_STATE, 0, 0.0f);
    }
    // Applied at once, so the aura does not show its former colours until the next LateUpdate.
    ApplyColor();
}

void PlayerShield::End() {
    ending = true;
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(END_TRIGGER);
    } else {
        // Nothing would ever fade it: it goes back at once.
        Finish();
    }
}

void PlayerShield::Finish() {
    ending = false;
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        // With a spawner the node goes back through it; only without one is the node destroyed.
        objects->DestroySceneNode(&Owner());
    } else {
        Owner().Destroy();
    }
}

void PlayerShield::LateUpdate() { ApplyColor(); }

void PlayerShield::ApplyColor() const {
    if (material) material->SetColor("_Color", engine::LerpColor(color, color2, colorRatio));
}
