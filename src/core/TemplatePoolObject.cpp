/*
 * Carries one pooled instance through use, return, replacement and destruction. The pool and the
 * instance are held by handles that can come up empty, so they are looked up and checked again at
 * each step.
 */
#include "core/TemplatePoolObject.h"

#include "core/TemplatePool.h"

TemplatePoolObject::TemplatePoolObject(TemplatePool* pool, engine::SceneObject* sceneNode)
    : pool(pool), sceneNode(sceneNode) {}

TemplatePool* TemplatePoolObject::GetPool() const { return pool.Get(); }

void TemplatePoolObject::SetActive(bool active) {
    if (auto* node = sceneNode.Get()) node->SetActive(active);
}

void TemplatePoolObject::Return() {
    levelObject.Reset();
    // Held for the call: the pool may drop the entry, and with it the caller's last owner.
    auto self = weak_from_this().lock();
    // Without a shared owner there is no entry to hand to the pool, so the instance is destroyed
    // here instead.
    if (auto* owner = pool.Get(); owner != nullptr && self != nullptr) {
        owner->ReturnObject(self);
    } else {
        Destroy();
    }
}

void TemplatePoolObject::ReplaceSceneNode(engine::SceneObject* next) {
    if (auto* node = sceneNode.Get()) node->Destroy();
    sceneNode = next;
}

void TemplatePoolObject::Destroy() {
    if (auto* node = sceneNode.Get()) node->Destroy();
    sceneNode = nullptr;
    linkItem.ClearLinks();
}
