#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/CompactQueue.h"
#include "core/LinkManager.h"
#include "core/TemplatePoolObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Template;
}

// Keeps instances of one template ready, so that effects and level objects appear during play without a
// scene object being built. Idle instances are inactive and wait under root, oldest first out.
//
// The pool holds idle entries only while it has users (activeRefCount above 0); a pool without users keeps
// nothing and destroys what comes back. Entries hold the pool through a handle, so an entry that outlives
// its pool is simply destroyed when returned.
class TemplatePool : public engine::Object {
public:
    using Entry = std::shared_ptr<TemplatePoolObject>;
    using TemplateAsset = std::shared_ptr<const engine::Template>;
    using ResetAction = std::function<void(engine::SceneObject&)>;
    using Links = LinkManager<TemplatePoolObject*>;

    TemplatePool(std::string name, TemplateAsset templateAsset, int initialSize, int maxSize,
                 engine::SceneObject* root, Links* linkManager, int activeRefCount);
    ~TemplatePool() override;

    // A new entry around a new instance; it keeps the template's active state.
    Entry CreateObject();
    // The oldest idle entry, activated; a new one when none waits.
    Entry GetObject();
    // Takes an entry back, or destroys it when the pool has no users or is full.
    void ReturnObject(const Entry& entry);

    void IncreaseActiveRefCount();
    void DecreaseActiveRefCount();

    void SetResetAction(ResetAction action) { resetAction = std::move(action); }

    // Idle entries are rebuilt from the new template; entries in use keep their instance, also after they
    // come back.
    void ReplaceTemplate(TemplateAsset next);
    void ReplaceTemplate(const TemplateAsset& next, TemplatePoolObject& entry);

    const TemplateAsset& GetTemplate() const { return templateAsset; }
    const std::string& GetName() const { return name; }
    int GetNumCreated() const { return numCreated; }
    int GetAvailableObjects() const { return numAvailableObjects; }
    int GetActiveRefCount() const { return activeRefCount; }
    int GetMaxSize() const { return maxSize; }

private:
    // A fresh instance at the origin, named after the pool, under root.
    engine::SceneObject* Instantiate(const TemplateAsset& from) const;
    void Enqueue(Entry entry);
    void Warm();

    std::string name;
    CompactQueue<Entry> availableObjects;
    TemplateAsset templateAsset;
    int numCreated = 0;
    int initialSize = 0;
    int maxSize = -1;
    engine::Ref<engine::SceneObject> root;
    int numAvailableObjects = 0;
    Links* linkManager = nullptr;
    ResetAction resetAction;
    int activeRefCount = 0;
};
