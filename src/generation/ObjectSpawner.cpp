#include "generation/ObjectSpawner.h"

#include "core/Game.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

void ObjectSpawner::Awake() { instance = this; }

void ObjectSpawner::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::SceneObject* ObjectSpawner::SpawnSceneNode(std::string_view name, engine::Transform* parent) {
    engine::SceneObject* parentNode = parent != nullptr ? &parent->Owner() : nullptr;
    const std::string path = "Templates/" + std::string(name);
    engine::SceneObject* node = nullptr;
    if (auto effect = engine::Resources::Load<engine::Template>(path)) {
        node = effect->Instantiate(parentNode);
    } else {
        node = engine::SceneObject::Create(std::string(name), parentNode);
    }
    if (node != nullptr) node->SetName(std::string(name));
    return node;
}

void ObjectSpawner::DestroySceneNode(engine::SceneObject* node) {
    if (node != nullptr) node->Destroy();
}

void ObjectSpawner::Run() { UnspawnPending(); }

void ObjectSpawner::ManageLevelObject(LevelObject* levelObject) {
    if (levelObject == nullptr) return;
    levelObject->SetLinkItem(LevelObject::LinkItem(&levelObjectLinkManager));
    InsertLevelObjectToList(levelObject);
}

void ObjectSpawner::InsertLevelObjectToList(LevelObject* levelObject) {
    if (levelObject->IsStatic()) {
        // Sorted by right bound, so the retirement behind the screen only ever looks at the front.
        const float right = levelObject->GetMaxBound().x;
        LevelObjectList::Node* anchor = staticLevelObjects.Last();
        while (anchor != nullptr && anchor->value->GetMaxBound().x > right) anchor = anchor->Previous();
        auto node = anchor != nullptr ? staticLevelObjects.AddAfter(anchor, levelObject)
                                      : staticLevelObjects.AddFirst(levelObject);
        levelObject->AddLink(node.get());
        Game* game = Game::Instance();
        levelObject->SetParent(game != nullptr ? game->GetEnvironmentNode() : nullptr);
    } else {
        auto node = dynamicLevelObjects.AddLast(levelObject);
        levelObject->AddLink(node.get());
        levelObject->SetParent(nullptr);
    }
    levelObject->SetMarkUnspawnCallback([this](LevelObject& marked) { AddToPendingUnspawnList(marked); });
}

void ObjectSpawner::AddToPendingUnspawnList(LevelObject& levelObject) {
    pendingUnspawnLevelObjects.push_back(&levelObject);
}

void ObjectSpawner::UnspawnPending() {
    // An unspawn may mark another object; it leaves in this same pass rather than staying marked but listed.
    for (std::size_t i = 0; i < pendingUnspawnLevelObjects.size(); ++i) pendingUnspawnLevelObjects[i]->Unspawn();
    pendingUnspawnLevelObjects.clear();
}

void ObjectSpawner::Reset() {
    for (auto* list : {&staticLevelObjects, &dynamicLevelObjects}) {
        for (auto* node = list->First(); node != nullptr; node = node->Next()) node->value->MarkUnspawn();
    }
    UnspawnPending();
    staticLevelObjects.Clear();
    dynamicLevelObjects.Clear();
}
