#pragma once

#include <memory>

#include "core/LinkManagerItem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class LevelObject;
class TemplatePool;

// One pooled instance of a template: the scene object, the pool it goes back to, and the level object that
// uses it while it is out. Users share the entry; the pool keeps only its idle entries.
class TemplatePoolObject : public std::enable_shared_from_this<TemplatePoolObject> {
public:
    using LinkItem = LinkManagerItem<TemplatePoolObject*>;
    using Node = LinkItem::Node;

    TemplatePoolObject(TemplatePool* pool, engine::SceneObject* sceneNode);
    TemplatePoolObject(const TemplatePoolObject&) = delete;
    TemplatePoolObject& operator=(const TemplatePoolObject&) = delete;

    void SetActive(bool active);
    // Forgets the level object and goes back to the pool (destroyed when the pool is gone or will not keep it).
    void Return();
    // Destroys the current instance (when it still exists) and keeps the next one.
    void ReplaceSceneNode(engine::SceneObject* next);
    // Destroys the instance and leaves every list it was recorded in.
    void Destroy();

    engine::SceneObject* GetSceneNode() const { return sceneNode.Get(); }
    TemplatePool* GetPool() const;
    void SetLevelObject(engine::Ref<LevelObject> user) { levelObject = user; }
    engine::Ref<LevelObject> GetLevelObject() const { return levelObject; }

    void SetLinkItem(const LinkItem& item) { linkItem = item; }
    const LinkItem& GetLinkItem() const { return linkItem; }
    void AddLink(Node* node) { linkItem.AddLink(node); }
    void RemoveLink(Node* node) { linkItem.RemoveLink(node); }

    // Idle: waiting in its pool. A scheduled return compares the take it was made for with the current one,
    // so a timer from an earlier use can never reach the entry's next user.
    bool IsIdle() const { return idle; }
    unsigned GetTakeCount() const { return takeCount; }

private:
    friend class TemplatePool;

    engine::Ref<TemplatePool> pool;
    engine::Ref<engine::SceneObject> sceneNode;
    engine::Ref<LevelObject> levelObject;
    LinkItem linkItem;
    bool idle = false;
    unsigned takeCount = 0;
};
