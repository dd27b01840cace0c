#include <algorithm>

#include "core/Game.h"
#include "core/GameUtility.h"
#include "core/GraphicProfiler.h"
#include "core/ObjectDef.h"
#include "core/TemplatePoolObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionDef.h"
#include "physics/Matrix3x3.h"

// Registration of sections and their objects, the spawn window ahead of the screen, the two live lists and
// retirement behind the screen.

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// The rockets and rolling lasers that get their early start, by the names older sections gave them.
bool SpawnsEarly(std::string_view legacyName) {
    return legacyName == "Rocket" || legacyName == "Wheel" || legacyName == "WheelBig";
}

bool IsGroundPiece(std::string_view name) {
    return name.find("Ground") != std::string_view::npos || name.find("Platform") != std::string_view::npos;
}

}  // namespace

// --- sections ---

void ObjectSpawner::AddSection(const SectionDef& section, physics::Vector2 offset,
                               std::function<void()> startCallback) {
    sectionSpawnList.AddLast({offset.x, offset.x + section.width, section.name, std::move(startCallback)});
}

void ObjectSpawner::RegisterSpawnSync(const SectionDef& section, physics::Vector2 offset,
                                      std::function<void()> startCallback) {
    AddSection(section, offset, std::move(startCallback));
    for (const SectionObjectDef& object : section.objects) RegisterSpawnSync(object, offset);
}

engine::Routine ObjectSpawner::RegisterSpawn(std::shared_ptr<const SectionDef> section, physics::Vector2 offset,
                                             std::function<void()> startCallback) {
    if (!section) co_return;
    AddSection(*section, offset, std::move(startCallback));
    int registered = 0;
    for (const SectionObjectDef& object : section->objects) {
        co_await RegisterSpawn(object, offset);
        if (++registered >= REGISTER_SPAWN_PER_FRAME) {
            co_await engine::NextFrame{};
            registered = 0;
        }
    }
}

// --- section objects ---

ObjectSpawner::SectionObjectTarget ObjectSpawner::ResolveSectionObject(std::string_view name) const {
    using Kind = SectionObjectTarget::Kind;
    const bool decorations = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::DECORATION_LEVEL) != 0;
    if (name == "CageOrPowerUp") return {Kind::OBJECT, "Cage", false};
    if (name == "DestroyObstacleSmall") {
        if (!decorations) return {};
        return {Kind::OBJECT, GameUtility::GetRandomDestroyableObstacle(), false};
    }
    if (name == "DestroyObstacleLarge") {
        if (!decorations) return {};
        return {Kind::OBJECT, "Crate", false};
    }
    if (name == "StaticEnemy") return {Kind::OBJECT, GameUtility::GetRandomStaticEnemy(), false};
    if (IsGroundPiece(name)) return {Kind::GROUND, name, true};
    return {Kind::OBJECT, name, true};
}

void ObjectSpawner::RegisterSpawnSync(const SectionObjectDef& object, physics::Vector2 offset) {
    // Queued and measured under the name as the section writes it; the spawn maps it.
    const SectionObjectTarget target = ResolveSectionObject(object.name);
    const physics::Vector2 position = object.position + offset;
    switch (target.kind) {
        case SectionObjectTarget::Kind::NOTHING:
            return;
        case SectionObjectTarget::Kind::GROUND:
            RegisterGroundSpawn(target.name, position, object.properties);
            return;
        case SectionObjectTarget::Kind::OBJECT: {
            const bool withProperties = target.withProperties && !object.properties.empty();
            RegisterSpawnSync(target.name, position, object.rotation, object.scale, object.layer,
                              withProperties ? &object.properties : nullptr);
            return;
        }
    }
}

engine::Routine ObjectSpawner::RegisterSpawn(SectionObjectDef object, physics::Vector2 offset) {
    const SectionObjectTarget target = ResolveSectionObject(GetMapName(object.name));
    const physics::Vector2 position = object.position + offset;
    switch (target.kind) {
        case SectionObjectTarget::Kind::NOTHING:
            co_return;
        case SectionObjectTarget::Kind::GROUND:
            RegisterGroundSpawn(target.name, position, object.properties);
            co_return;
        case SectionObjectTarget::Kind::OBJECT:
            break;
    }
    std::optional<std::vector<std::string>> properties;
    if (target.withProperties && !object.properties.empty()) properties = std::move(object.properties);
    co_await RegisterSpawn(std::string(target.name), position, object.rotation, object.scale, object.layer,
                           std::move(properties));
}

// --- names ---

void ObjectSpawner::RegisterSpawnSync(std::string_view name, physics::Vector2 position, float rotation,
                                      physics::Vector2 scale, int layer, const std::vector<std::string>* properties) {
    std::shared_ptr<ObjectData> data = GetObject(name);
    QueuePreSpawn(name, *data, position, rotation, scale, layer, properties);
}

engine::Routine ObjectSpawner::RegisterSpawn(std::string name, physics::Vector2 position, float rotation,
                                             physics::Vector2 scale, int layer,
                                             std::optional<std::vector<std::string>> properties) {
    std::shared_ptr<ObjectData> data = GetObjectIfExists(name);
    if (!data) {
        co_await GetObjectAsync(name, objectDataRequest);
        data = objectDataRequest.GetItem();
        objectDataRequest.Reset();
    }
    if (!data) co_return;
    QueuePreSpawn(name, *data, position, rotation, scale, layer, properties ? &*properties : nullptr);
}

void ObjectSpawner::QueuePreSpawn(std::string_view name, const ObjectData& data, physics::Vector2 position,
                                  float rotation, physics::Vector2 scale, int layer,
                                  const std::vector<std::string>* properties) {
    // The display box placed in the world: its corners turned and scaled, then boxed again.
    const Matrix3x3 transform = Matrix3x3::TRS(position, rotation * DEGREES_TO_RADIANS, scale);
    physics::Vector2 minBound = data.minBound;
    physics::Vector2 maxBound = data.maxBound;
    transform.TransformBound(minBound, maxBound);
    // Under whichever name a section wrote them.
    if (SpawnsEarly(GetInvMapName(name))) minBound.x -= EARLY_SPAWN_OFFSET;

    std::unique_ptr<LevelObjectPreSpawnData> record = preSpawnDataPool.GetObject();
    record->name.assign(name);
    record->position = position;
    record->rotation = rotation;
    record->scale = scale;
    record->layer = layer;
    record->minBound = minBound;
    record->maxBound = maxBound;
    record->hasProperties = properties != nullptr;
    if (properties != nullptr) {
        record->properties = *properties;
    } else {
        record->properties.clear();
    }

    // After every record whose left bound is not larger, so equal bounds keep their registration order.
    const auto at = std::upper_bound(preSpawnDataList.begin(), preSpawnDataList.end(), minBound.x,
                                     [](float x, const auto& queued) { return x < queued->minBound.x; });
    preSpawnDataList.insert(at, std::move(record));
}

// --- the window ---

void ObjectSpawner::Run() {
    CheckSpawn();
    CheckUnspawn();
}

void ObjectSpawner::CheckSpawn() {
    Game* game = Game::Instance();
    if (game == nullptr) return;

    // Sections the hero has reached start, several in one frame when he is past them all.
    if (game->HasPlayer()) {
        const float heroX = game->GetPlayerPosition().x;
        while (sectionSpawnList.First() != nullptr && heroX >= sectionSpawnList.First()->value.start) {
            // Held for the callback, which may register sections or reset the spawner.
            auto section = sectionSpawnList.Share(sectionSpawnList.First());
            enableCage = true;
            if (section->value.startCallback) section->value.startCallback();
            sectionSpawnList.Remove(section.get());
            currentSectionName = section->value.name;
        }
    }

    // Pending spawns up to a little beyond the right edge, front first.
    const float right = game->GetScreenRight() + Game::OBJECT_SPAWN_OFFSET;
    while (!preSpawnDataList.empty() && preSpawnDataList.front()->minBound.x <= right) {
        // Out of the queue before it spawns: a spawn may queue more.
        std::unique_ptr<LevelObjectPreSpawnData> record = preSpawnDataList.pop_front();
        Spawn(*record);
        preSpawnDataPool.ReturnObject(std::move(record));
    }

    SpawnGround(right);
}

void ObjectSpawner::Spawn(const LevelObjectPreSpawnData& record) {
    // A cage needs a hero waiting to be freed, and a section that allows cages; otherwise it is dropped.
    if (record.name == "Cage") {
        const Game* game = Game::Instance();
        if (game == nullptr || game->GetNextPlayerSceneNode() == nullptr || !enableCage) return;
    }
    SpawnLevelObject(record.name, record.position, record.rotation, record.scale, record.layer,
                     record.hasProperties ? &record.properties : nullptr);
}

LevelObject* ObjectSpawner::SpawnLevelObject(std::string_view name, physics::Vector2 position, float rotation,
                                             physics::Vector2 scale, int layer,
                                             const std::vector<std::string>* properties) {
    const std::string_view mappedName = GetMapName(name);
    std::shared_ptr<ObjectData> data = GetObject(mappedName);

    // The scene object: from the template's pool, a fresh copy, or an empty one when there is no template.
    TemplatePool::Entry poolEntry;
    engine::SceneObject* node = nullptr;
    const TemplateData& templateData = *data->templateData;
    if (templateData.pool != nullptr) {
        poolEntry = templateData.pool->GetObject();
        node = poolEntry->GetSceneNode();
    } else if (templateData.templateAsset) {
        node = Instantiate(templateData.templateAsset);
    } else {
        node = CreateNode(std::string(mappedName));
    }
    if (node == nullptr || node->IsBeingDestroyed()) {
        if (poolEntry) poolEntry->Return();
        return nullptr;
    }
    if (node->Name() != mappedName) node->SetName(std::string(mappedName));

    // A fresh record of the kind's class, set up where the section put it.
    const ObjectDef* definition = data->definition.get();
    std::unique_ptr<LevelObject> record;
    int poolIndex = 0;
    TakeRecord(definition != nullptr ? definition->poolType : LevelObject::PoolType::LEVEL_OBJECT, record, poolIndex);
    LevelObject* levelObject = Own(std::move(record), poolIndex);
    levelObject->SetTemplatePoolObject(poolEntry);
    levelObject->Init(node, definition, data->minBound, data->maxBound, position, rotation, scale, layer, properties);
    if (data->animationExtraInfo) levelObject->InitAnimationExtraInfo(data->animationExtraInfo);

    levelObject->SetLinkItem(LevelObject::LinkItem(&levelObjectLinkManager));
    if (poolEntry) poolEntry->SetLevelObject(levelObject);
    InsertLevelObjectToList(levelObject);
    return levelObject;
}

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

// --- retirement ---

void ObjectSpawner::CheckUnspawn() {
    if (const Game* game = Game::Instance()) {
        const float left = game->GetScreenLeft() - Game::OBJECT_UNSPAWN_OFFSET;
        const float right = game->GetScreenRight() + Game::OBJECT_UNSPAWN_OFFSET;
        const float bottom = game->GetScreenBottom();

        // Static objects behind the screen: the list is sorted by right bound, so only its front is looked at.
        for (auto* node = staticLevelObjects.First(); node != nullptr; node = node->Next()) {
            if (!(node->value->GetMaxBound().x < left)) break;
            node->value->MarkUnspawn();
        }

        // Moving objects anywhere out of the window, unless they retire themselves.
        for (auto* node = dynamicLevelObjects.First(); node != nullptr; node = node->Next()) {
            LevelObject& object = *node->value;
            if (!object.ShouldUnspawnOOB()) continue;
            if (object.GetMinBound().x > right || object.GetMaxBound().x < left || object.GetMaxBound().y < bottom) {
                object.MarkUnspawn();
            }
        }
    }

    UnspawnPending();
    UnspawnGround();
}

void ObjectSpawner::UnspawnPending() {
    // An unspawn may mark another object (a hero takes his laser beam with him): it leaves in this same pass,
    // so that nothing stays marked but listed.
    for (std::size_t i = 0; i < pendingUnspawnLevelObjects.size(); ++i) pendingUnspawnLevelObjects[i]->Unspawn();
    // Only once every unspawn of the pass has run: an unspawn may still reach an object retired before it.
    for (LevelObject* object : pendingUnspawnLevelObjects) Recycle(*object);
    pendingUnspawnLevelObjects.clear();
}

void ObjectSpawner::Reset() {
    // Nothing pending any more.
    while (!preSpawnDataList.empty()) preSpawnDataPool.ReturnObject(preSpawnDataList.pop_front());

    // Every listed object retired, static ones first.
    for (LevelObjectList* list : {&staticLevelObjects, &dynamicLevelObjects}) {
        for (auto* node = list->First(); node != nullptr; node = node->Next()) node->value->MarkUnspawn();
    }
    UnspawnPending();
    staticLevelObjects.Clear();
    dynamicLevelObjects.Clear();
    ReclaimDroppedRecords();

    ResetGround();
    sectionSpawnList.Clear();
}

// --- records ---

void ObjectSpawner::TakeRecord(LevelObject::PoolType kind, std::unique_ptr<LevelObject>& out, int& poolIndex) {
    if (!levelObjectPools[0]) CreateLevelObjectPools();
    poolIndex = static_cast<int>(kind);
    if (poolIndex < 0 || poolIndex >= static_cast<int>(levelObjectPools.size())) poolIndex = 0;
    out = levelObjectPools[static_cast<std::size_t>(poolIndex)]->GetObject();
}

LevelObject* ObjectSpawner::Own(std::unique_ptr<LevelObject> record, int poolIndex) {
    LevelObject* object = record.get();
    const std::size_t slot = object->HandleSlot();
    if (slot >= ownedRecords.size()) ownedRecords.resize(slot + 1);
    ownedRecords[slot] = {std::move(record), poolIndex};
    return object;
}

void ObjectSpawner::Recycle(LevelObject& levelObject) {
    const std::size_t slot = levelObject.HandleSlot();
    if (slot >= ownedRecords.size() || ownedRecords[slot].record.get() != &levelObject) return;
    OwnedRecord owned = std::move(ownedRecords[slot]);
    ownedRecords[slot] = {};
    // Fresh for its next use, and unreachable through any handle taken during this one.
    levelObjectPools[static_cast<std::size_t>(owned.poolIndex)]->CleanObject(*owned.record);
    owned.record->InvalidateRefs();
    levelObjectPools[static_cast<std::size_t>(owned.poolIndex)]->ReturnObject(std::move(owned.record));
}

void ObjectSpawner::ReclaimDroppedRecords() {
    const Game* game = Game::Instance();
    const LevelObject* hero = game != nullptr ? game->GetPlayer() : nullptr;
    for (OwnedRecord& owned : ownedRecords) {
        LevelObject* object = owned.record.get();
        if (object == nullptr || object == hero) continue;
        if (object->GetSceneNode() == nullptr && object->GetLinkItem().GetLinkCount() == 0) Recycle(*object);
    }
}
