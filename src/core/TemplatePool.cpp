#include "core/TemplatePool.h"

#include "engine/scene/Template.h"

TemplatePool::TemplatePool(std::string name, TemplateAsset templateAsset, int initialSize, int maxSize,
                           engine::SceneObject* root, Links* linkManager, int activeRefCount)
    : name(std::move(name)),
      templateAsset(std::move(templateAsset)),
      initialSize(initialSize),
      maxSize(maxSize),
      root(root),
      linkManager(linkManager),
      activeRefCount(activeRefCount) {
    if (activeRefCount > 0) {
        for (int i = 0; i < initialSize; ++i) Enqueue(CreateObject());
    }
}

TemplatePool::~TemplatePool() {
    for (auto& entry : availableObjects) entry->Destroy();
}

engine::SceneObject* TemplatePool::Instantiate(const TemplateAsset& from) const {
    if (!from) return nullptr;
    engine::SceneObject* instance = from->Instantiate();
    if (instance == nullptr) return nullptr;
    instance->SetName(name);
    // At the world origin, unrotated; root takes it as it stands.
    auto& transform = instance->GetTransform();
    transform.SetLocalPosition({});
    transform.SetLocalRotation(0.0f);
    if (auto* parent = root.Get()) instance->SetParent(parent);
    return instance;
}

TemplatePool::Entry TemplatePool::CreateObject() {
    engine::SceneObject* instance = Instantiate(templateAsset);
    ++numCreated;
    auto entry = std::make_shared<TemplatePoolObject>(this, instance);
    entry->SetLinkItem(TemplatePoolObject::LinkItem(linkManager));
    return entry;
}

TemplatePool::Entry TemplatePool::GetObject() {
    while (!availableObjects.empty()) {
        Entry entry = availableObjects.pop_front();
        --numAvailableObjects;
        entry->idle = false;
        // An idle instance can go with its scene (root unloaded) or be on its way out at the end of this frame;
        // such an entry has nothing left to give.
        const engine::SceneObject* node = entry->GetSceneNode();
        if (node == nullptr || node->IsBeingDestroyed()) {
            entry->Destroy();
            continue;
        }
        ++entry->takeCount;
        entry->SetActive(true);
        return entry;
    }
    Entry entry = CreateObject();
    ++entry->takeCount;
    return entry;
}

void TemplatePool::ReturnObject(const Entry& entry) {
    if (!entry || entry->idle) return;  // already back: queueing it twice would hand one instance to two users
    engine::SceneObject* node = entry->GetSceneNode();
    // An instance destroyed before it came back vanishes at the end of the frame, whoever took it by then.
    const bool keep = activeRefCount > 0 && (maxSize == -1 || numAvailableObjects < maxSize) && node != nullptr &&
                      !node->IsBeingDestroyed();
    if (!keep) {
        entry->Destroy();
        return;
    }
    node->SetParent(root.Get());
    if (resetAction) resetAction(*node);
    Enqueue(entry);
}

void TemplatePool::Enqueue(Entry entry) {
    ++numAvailableObjects;
    entry->idle = true;
    entry->SetActive(false);
    availableObjects.push_back(std::move(entry));
}

void TemplatePool::Warm() {
    while (numCreated < initialSize) Enqueue(CreateObject());
}

void TemplatePool::IncreaseActiveRefCount() {
    if (activeRefCount++ == 0) Warm();
}

void TemplatePool::DecreaseActiveRefCount() {
    if (activeRefCount <= 0) return;
    if (--activeRefCount > 0) return;
    while (!availableObjects.empty()) {
        Entry entry = availableObjects.pop_front();
        entry->idle = false;
        entry->Destroy();
    }
    numAvailableObjects = 0;
}

void TemplatePool::ReplaceTemplate(TemplateAsset next) {
    templateAsset = std::move(next);
    for (auto& entry : availableObjects) ReplaceTemplate(templateAsset, *entry);
}

void TemplatePool::ReplaceTemplate(const TemplateAsset& next, TemplatePoolObject& entry) {
    entry.ReplaceSceneNode(Instantiate(next));
    entry.SetActive(false);
}
