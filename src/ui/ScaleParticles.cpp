/*
 * Climbs to the topmost parent, or stays at this object if it has none, and multiplies the
 * particles' start size by that object's x scale.
 */
#include "ui/ScaleParticles.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

void ScaleParticles::Awake() {
    engine::ParticleSystem* particles = GetComponent<engine::ParticleSystem>();
    if (particles == nullptr) return;
    engine::SceneObject* root = &Owner();
    while (root->Parent() != nullptr) root = root->Parent();
    particles->startSize *= root->GetTransform().LocalScale().x;
}
