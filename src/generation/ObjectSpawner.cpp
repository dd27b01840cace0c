/*
 * Turns names into scene objects and heroes. A name leads to cached object data, which holds a
 * definition if there is one and a template entry; the entry holds the loaded template and, where
 * one was made, its pool. Synchronous and coroutine lookups fill the same two caches, so a name
 * keeps one entry however it was first asked for. The environment picks the subfolder of templates
 * that allow variants, and changing it reloads cached entries before live objects are given new
 * scene nodes. Heroes also need a record from the record pools, which the spawner owns once it is
 * initialised.
 */
#include "generation/ObjectSpawner.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "actors/AnimationExtraInfo.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "core/ObjectDef.h"
#include "core/TemplatePoolObjectController.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/MissingAsset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "generation/Background.h"
#include "generation/EnvTemplateMapper.h"

// Names, definitions, templates and their folders, environments, effects and heroes. The start-up table is in
// ObjectSpawnerStartUp.cpp, registration and the spawn window in ObjectSpawnerWindow.cpp.

namespace {

// Rockets and rolling lasers had other names in older sections, which still use them.
constexpr std::pair<const char*, const char*> LEGACY_NAMES[] = {
    {"Rock", "LaserSmall"},
    {"Rock2", "LaserMedium"},
    {"Rock3", "LaserLarge"},
    {"RockLong", "LongObstacle"},
    {"Wheel", "RollingLaser"},
    {"WheelBig", "RollingLaserBig"},
    {"WheelBigStatic", "RollingLaserBigStatic"},
};

// The first sprite renderer of the tree, depth first from the root, read as the renderer would read it.
const nlohmann::json* FirstSpriteRenderer(const engine::Template::Node& node) {
    // A node's own components come before its children, and entries that are not JSON objects are
    // skipped. The pointer returned leads into the template's own data, so it must not outlive the
    // template.
    for (const nlohmann::json& component : node.components) {
        if (component.is_object() && component.value("type", std::string()) == "SpriteRenderer") return &component;
    }
    for (const engine::Template::Node& child : node.children) {
        if (const nlohmann::json* found = FirstSpriteRenderer(child)) return found;
    }
    return nullptr;
}

// Makes the scene the active one for as long as it lives.
class ActiveSceneScope {
public:
    explicit ActiveSceneScope(engine::Scene* scene)
        : previous(engine::SceneManager::Instance().ActiveScene()) {
        // The previous scene has been noted by now, so the destructor can put it back. A null
        // scene changes nothing here.
        if (scene != nullptr) engine::SceneManager::Instance().SetActiveScene(scene);
    }
    ~ActiveSceneScope() {
        if (previous != nullptr) engine::SceneManager::Instance().SetActiveScene(previous);
    }
    ActiveSceneScope(const ActiveSceneScope&) = delete;
    ActiveSceneScope& operator=(const ActiveSceneScope&) = delete;

private:
    engine::Scene* previous;
};

}  // namespace

// --- creation ---

void ObjectSpawner::Awake() {
    instance = this;
    envTemplateFolder.clear();
    currentSectionName.clear();
    enableCage = true;
    // Each pair fills both directions: "Rock" leads to "LaserSmall" through GetMapName, and
    // "LaserSmall" back to "Rock" through GetInvMapName.
    for (const auto& [legacy, current] : LEGACY_NAMES) AddNameMap(legacy, current);
    FillGroundSpawnInfos();
}

void ObjectSpawner::OnDestroy() {
    // Only the registered spawner clears the pointer. If another one has taken its place in Awake,
    // destroying this one leaves that registration alone.
    if (instance.Get() == this) instance.Reset();
}

ObjectSpawner::~ObjectSpawner() {
    // The lists hold plain pointers into the records: empty them before the records go.
    staticLevelObjects.Clear();
    dynamicLevelObjects.Clear();
    pendingUnspawnLevelObjects.clear();
}

engine::SceneObject* ObjectSpawner::Instantiate(const TemplateAsset& templateAsset, engine::SceneObject* parent) const {
    if (!templateAsset) return nullptr;
    // The scope makes the spawner's own scene the active one while the template is built,
    // whichever scene was active before, and puts the old one back on return.
    ActiveSceneScope scope(Owner().GetScene());
    return templateAsset->Instantiate(parent);
}

engine::SceneObject* ObjectSpawner::CreateNode(std::string name) const {
    ActiveSceneScope scope(Owner().GetScene());
    return engine::SceneObject::Create(std::move(name));
}

// --- legacy names ---

void ObjectSpawner::AddNameMap(std::string legacyName, std::string currentName) {
    // The inverse entry has to be written first, because the next line moves both strings away. If
    // two legacy names share a current name, the inverse map keeps the one added last.
    objectNameInvMap[currentName] = legacyName;
    objectNameMap[std::move(legacyName)] = std::move(currentName);
}

std::string_view ObjectSpawner::GetMapName(std::string_view name) const {
    const auto found = objectNameMap.find(name);
    // A mapped result views the string stored in the map, an unmapped one is the caller's own
    // view. The result must therefore not outlive the argument or the map entry.
    return found != objectNameMap.end() ? std::string_view(found->second) : name;
}

std::string_view ObjectSpawner::GetInvMapName(std::string_view name) const {
    const auto found = objectNameInvMap.find(name);
    return found != objectNameInvMap.end() ? std::string_view(found->second) : name;
}

// --- folders by quality ---

bool ObjectSpawner::IsLowModelQuality() {
    return GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL) < 1;
}

const char* ObjectSpawner::PlayerTemplateFolder() const {
    return IsLowModelQuality() ? LOW_MODEL_PLAYER_TEMPLATE_FOLDER : PLAYER_TEMPLATE_FOLDER;
}

// --- templates ---

const ObjectSpawner::TemplateAsset& ObjectSpawner::DummyTemplate(const std::string& missingPath) {
    // The dummy is a magenta box: the missing template is seen where its object stands, and named once here.
    engine::MissingAsset::Report("template", missingPath);
    // Loaded on the first missing template and kept, so later ones share the same dummy asset.
    if (!dummyTemplate) dummyTemplate = engine::Resources::Load<engine::Template>(DUMMY_TEMPLATE);
    return dummyTemplate;
}

bool ObjectSpawner::HasEnvVariant(std::string_view templateName) const {
    // Binary search needs the names in ascending order, which LoadEnvironment sees to. Comparing
    // as views lets the lookup run without making a string of templateName.
    return std::binary_search(envTemplateNames.begin(), envTemplateNames.end(), templateName,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

std::shared_ptr<ObjectSpawner::TemplateData> ObjectSpawner::MakeTemplateEntry(std::string_view name,
                                                                              std::string_view folder,
                                                                              bool hasEnvMapper) const {
    auto entry = std::make_shared<TemplateData>();
    entry->folder = folder;
    entry->name = name;
    entry->hasEnvMapper = hasEnvMapper;
    // The variant folder is set only if the template allows variants and the current environment
    // lists it. Otherwise it stays empty and TemplatePath leaves that level out.
    if (hasEnvMapper && HasEnvVariant(name)) entry->envFolder = envTemplateFolder;
    return entry;
}

std::string ObjectSpawner::TemplatePath(const TemplateData& entry) const {
    // With folder "A", variant folder "B" and name "C" the path is "A/B/C"; without a variant
    // folder it is "A/C".
    std::string path = entry.folder + "/";
    if (!entry.envFolder.empty()) path += entry.envFolder + "/";
    return path + entry.name;
}

std::shared_ptr<ObjectSpawner::TemplateData> ObjectSpawner::GetTemplate(std::string_view name,
                                                                        std::string_view folder,
                                                                        bool hasEnvMapper) {
    // The cache is keyed by name alone. Folder and hasEnvMapper count only when the entry is made;
    // a later call with another folder still gets the first entry.
    if (auto cached = GetTemplateIfExists(name)) return cached;
    auto entry = MakeTemplateEntry(name, folder, hasEnvMapper);
    entry->templateAsset = engine::Resources::Load<engine::Template>(TemplatePath(*entry));
    // The dummy is cached under the missing name like a real template, so the next lookup finds an
    // entry and neither loads nor reports again.
    if (!entry->templateAsset) entry->templateAsset = DummyTemplate(TemplatePath(*entry));
    templateCache.emplace(entry->name, entry);
    return entry;
}

std::shared_ptr<ObjectSpawner::TemplateData> ObjectSpawner::GetTemplateIfExists(std::string_view name) const {
    const auto found = templateCache.find(name);
    return found != templateCache.end() ? found->second : nullptr;
}

// The result is delivered through the request, which the caller must keep alive until the routine
// ends. Name and folder are taken by value so that they survive the wait inside the coroutine.
engine::Routine ObjectSpawner::GetTemplateAsync(std::string name, TemplateRequest& request, std::string folder,
                                                bool hasEnvMapper) {
    if (auto cached = GetTemplateIfExists(name)) {
        request.SetItem(std::move(cached));
        co_return;
    }
    auto entry = MakeTemplateEntry(name, folder, hasEnvMapper);
    auto load = engine::Resources::LoadAsync<engine::Template>(TemplatePath(*entry));
    co_await load;
    // A synchronous lookup may have cached the name while the load waited: that entry stays the only one, so
    // the name keeps one template and one pool.
    if (auto cached = GetTemplateIfExists(name)) {
        request.SetItem(std::move(cached));
        co_return;
    }
    entry->templateAsset = load->Asset<engine::Template>();
    if (!entry->templateAsset) entry->templateAsset = DummyTemplate(TemplatePath(*entry));
    templateCache.emplace(entry->name, entry);
    request.SetItem(std::move(entry));
}

std::shared_ptr<ObjectSpawner::TemplateData> ObjectSpawner::GetGenericTemplate(std::string_view name) {
    return GetTemplate(name, GENERIC_TEMPLATE_FOLDER, false);
}

std::shared_ptr<ObjectSpawner::TemplateData> ObjectSpawner::GetBackgroundTemplate(std::string_view name) {
    const bool low = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::BACKGROUND_LEVEL) < 1;
    return GetTemplate(name, low ? LOW_BACKGROUND_FOLDER : BACKGROUND_FOLDER, false);
}

void ObjectSpawner::ClearTemplateDef(std::string_view name) {
    // Only the cache lets go of the entry. Object data that already shares it keeps it, while the
    // next lookup of the name builds a new one.
    if (const auto found = templateCache.find(name); found != templateCache.end()) templateCache.erase(found);
}

// --- object data ---

void ObjectSpawner::SpriteBounds(const TemplateAsset& templateAsset, ObjectData& data) {
    // Reset first, so a missing template or one without a sprite renderer leaves default bounds
    // and no stale ones.
    data.minBound = data.maxBound = {};
    const nlohmann::json* fields = templateAsset ? FirstSpriteRenderer(templateAsset->Root()) : nullptr;
    if (fields == nullptr) return;
    // Read by a renderer of its own that belongs to no object: the bounds of what it would draw, its picture's
    // or, without one, the solid shape that stands in for it.
    engine::SpriteRenderer probe;
    probe.ReadFields(*fields);
    data.minBound = {probe.BoundsMin().x, probe.BoundsMin().y};
    data.maxBound = {probe.BoundsMax().x, probe.BoundsMax().y};
}

std::shared_ptr<ObjectSpawner::ObjectData> ObjectSpawner::GetObject(std::string_view name,
                                                                    std::string_view overrideTemplateFolder) {
    // As with templates, the name alone is the key and a cached entry ignores the override folder.
    // A hero first loaded from the low quality folder stays with that template until both its
    // object entry and its template entry are cleared.
    if (auto cached = GetObjectIfExists(name)) return cached;
    const std::string_view folder = overrideTemplateFolder.empty() ? std::string_view(DEFAULT_TEMPLATE_FOLDER)
                                                                   : overrideTemplateFolder;
    auto data = std::make_shared<ObjectData>();
    data->definition = engine::Resources::Load<ObjectDef>(DEFINITION_FOLDER + std::string(name));
    // A definition names the template, says whether it may have variants and gives the display
    // bounds. Several objects can thus share one template entry under different names.
    if (const ObjectDef* definition = data->definition.get()) {
        data->templateData = GetTemplate(definition->templatePath, folder, definition->hasEnvMapper);
        data->minBound = definition->minDisplay;
        data->maxBound = definition->maxDisplay;
        if (!definition->animationExtraPath.empty()) {
            data->animationExtraInfo =
                engine::Resources::Load<AnimationExtraInfo>(ANIMATION_EXTRA_INFO_FOLDER + definition->animationExtraPath);
        }
    } else {
        // Without a definition the object's name doubles as the template's name, variants are
        // allowed, and the bounds are measured from the template's first sprite renderer.
        data->templateData = GetTemplate(name, folder, true);
        SpriteBounds(data->templateData->templateAsset, *data);
    }
    objectCache.emplace(std::string(name), data);
    return data;
}

std::shared_ptr<ObjectSpawner::ObjectData> ObjectSpawner::GetObjectIfExists(std::string_view name) const {
    const auto found = objectCache.find(name);
    return found != objectCache.end() ? found->second : nullptr;
}

engine::Routine ObjectSpawner::GetObjectAsync(std::string name, ObjectRequest& request) {
    if (auto cached = GetObjectIfExists(name)) {
        request.SetItem(std::move(cached));
        co_return;
    }
    auto data = std::make_shared<ObjectData>();
    auto definitionLoad = engine::Resources::LoadAsync<ObjectDef>(DEFINITION_FOLDER + name);
    co_await definitionLoad;
    data->definition = definitionLoad->Asset<ObjectDef>();
    if (const ObjectDef* definition = data->definition.get()) {
        co_await GetTemplateAsync(definition->templatePath, templateDataRequest, DEFAULT_TEMPLATE_FOLDER,
                                  definition->hasEnvMapper);
        // The request is a member that is used again for other objects, so its item is taken out
        // and the request reset as soon as the wait is over, before anything else is awaited.
        data->templateData = templateDataRequest.GetItem();
        templateDataRequest.Reset();
        data->minBound = definition->minDisplay;
        data->maxBound = definition->maxDisplay;
        if (!definition->animationExtraPath.empty()) {
            auto infoLoad = engine::Resources::LoadAsync<AnimationExtraInfo>(ANIMATION_EXTRA_INFO_FOLDER +
                                                                             definition->animationExtraPath);
            co_await infoLoad;
            data->animationExtraInfo = infoLoad->Asset<AnimationExtraInfo>();
        }
    } else {
        co_await GetTemplateAsync(name, templateDataRequest, DEFAULT_TEMPLATE_FOLDER, true);
        data->templateData = templateDataRequest.GetItem();
        templateDataRequest.Reset();
        // The template entry always holds an asset or the dummy by now, so the bounds of a missing
        // template are measured on the dummy.
        SpriteBounds(data->templateData->templateAsset, *data);
    }
    // As with templates: a name cached meanwhile by a synchronous lookup keeps that one entry.
    if (auto cached = GetObjectIfExists(name)) {
        request.SetItem(std::move(cached));
        co_return;
    }
    objectCache.emplace(name, data);
    request.SetItem(std::move(data));
}

void ObjectSpawner::ClearObjectDef(std::string_view name) {
    if (const auto found = objectCache.find(name); found != objectCache.end()) objectCache.erase(found);
}

// --- template pools ---

engine::Transform* ObjectSpawner::GetDefaultTemplatePoolRoot() {
    // Made on first use and shared by the pools that are given no root of their own.
    if (!defaultTemplatePoolObject) defaultTemplatePoolObject = CreateNode(POOL_ROOT_NAME);
    return &defaultTemplatePoolObject->GetTransform();
}

TemplatePool* ObjectSpawner::CreateTemplatePool(std::string_view name, int initialSize, int maxSize,
                                                engine::Transform* root, std::string_view folder, bool hasEnvMapper) {
    std::shared_ptr<TemplateData> entry = GetTemplate(name, folder, hasEnvMapper);
    if (root == nullptr) root = GetDefaultTemplatePoolRoot();
    // The vector owns the pool and the template entry keeps a plain pointer to it. That pointer
    // stays good when the vector grows, because only the owning pointers move, not the pools.
    templatePools.push_back(std::make_unique<TemplatePool>(std::string(name), entry->templateAsset, initialSize,
                                                           maxSize, &root->Owner(), &poolObjectLinkManager, 0));
    entry->pool = templatePools.back().get();
    return entry->pool;
}

void ObjectSpawner::IncreaseTemplatePoolActiveRefCount(std::string_view name) {
    // Only looks in the cache: a name that was never loaded, or that has no pool, is passed over
    // without loading anything. The decrease below does the same, so a pair of calls around such a
    // name stays harmless.
    if (auto entry = GetTemplateIfExists(name); entry && entry->pool != nullptr) entry->pool->IncreaseActiveRefCount();
}

void ObjectSpawner::DecreaseTemplatePoolActiveRefCount(std::string_view name) {
    if (auto entry = GetTemplateIfExists(name); entry && entry->pool != nullptr) entry->pool->DecreaseActiveRefCount();
}

// --- environments ---

void ObjectSpawner::LoadEnvironment(const std::string& name) {
    // Cleared before the load, so an environment that is missing or lists nothing ends with no
    // variants and not with those of the one before.
    envTemplateNames.clear();
    envTemplateFolder.clear();
    auto mapper = engine::Resources::Load<EnvTemplateMapper>(ENVIRONMENT_FOLDER + name);
    if (!mapper) {
        engine::Log::Error("[ObjectSpawner] Environment \"" + name + "\" has no asset; it uses no variants");
        return;
    }
    if (mapper->templateNames.empty()) {
        engine::Log::Info("[ObjectSpawner] Environment \"" + name + "\" names no variant templates");
        return;
    }
    envTemplateFolder = mapper->envSubFolderName;
    envTemplateNames = mapper->templateNames;
    // HasEnvVariant searches this list by halving, so it must be sorted before any template entry
    // is made or compared.
    std::sort(envTemplateNames.begin(), envTemplateNames.end());
}

void ObjectSpawner::ChangeEnvironment(const std::string& name) {
    LoadEnvironment(name);

    // Cached templates whose variant folder changed, and their pools.
    std::vector<const TemplateData*> changed;
    for (auto& [templateName, entry] : templateCache) {
        if (!entry->hasEnvMapper) continue;
        // The folder the entry should have now is compared with the one it was loaded from. A
        // template listed in old folder "A" but not in the new environment goes from "A" to empty
        // and is reloaded; one with the same folder in both keeps its asset.
        const std::string envFolder = HasEnvVariant(entry->name) ? envTemplateFolder : std::string();
        if (envFolder == entry->envFolder) continue;
        // Has to be stored before the load, since TemplatePath builds the path from it.
        entry->envFolder = envFolder;
        entry->templateAsset = engine::Resources::Load<engine::Template>(TemplatePath(*entry));
        if (!entry->templateAsset) entry->templateAsset = DummyTemplate(TemplatePath(*entry));
        if (entry->pool != nullptr) entry->pool->ReplaceTemplate(entry->templateAsset);
        // Plain pointers are enough here: the cache keeps the entries alive for the whole
        // function, and they serve only to recognise an entry by its address.
        changed.push_back(entry.get());
    }
    if (changed.empty()) return;

    // Live objects of those templates take the new look where they stand.
    for (LevelObjectList* list : {&staticLevelObjects, &dynamicLevelObjects}) {
        for (auto* node = list->First(); node != nullptr; node = node->Next()) {
            LevelObject& object = *node->value;
            auto data = GetObjectIfExists(object.GetName());
            // Objects are matched by the template entry they share, not by name, so every object
            // name that uses a changed template is caught. An object whose data is no longer
            // cached keeps its look.
            if (!data || std::find(changed.begin(), changed.end(), data->templateData.get()) == changed.end()) {
                continue;
            }
            const TemplateData& entry = *data->templateData;
            if (const auto& poolEntry = object.GetTemplatePoolObject()) {
                if (TemplatePool* pool = poolEntry->GetPool()) {
                    // A pooled object gets its new node through its pool entry, so the entry and
                    // the object go on referring to the same node. The continue then keeps the
                    // object from being given a second, unpooled one.
                    pool->ReplaceTemplate(entry.templateAsset, *poolEntry);
                    object.SwapSceneNode(poolEntry->GetSceneNode());
                    continue;
                }
            }
            // If no node can be made, the object keeps the one it has.
            if (engine::SceneObject* fresh = Instantiate(entry.templateAsset)) object.SwapSceneNode(fresh);
        }
    }
}

// --- effects ---

engine::SceneObject* ObjectSpawner::SpawnSceneNode(std::string_view name, engine::Transform* parent) {
    std::shared_ptr<TemplateData> entry = GetGenericTemplate(name);
    engine::SceneObject* parentNode = parent != nullptr ? &parent->Owner() : nullptr;
    if (entry->pool != nullptr) {
        TemplatePool::Entry poolEntry = entry->pool->GetObject();
        engine::SceneObject* node = poolEntry->GetSceneNode();
        if (node == nullptr) {
            // An entry without a node is of no use to the caller, so it goes back to the pool
            // before null is returned.
            poolEntry->Return();
            return nullptr;
        }
        node->SetParent(parentNode, true);
        if (auto* controller = node->GetComponent<TemplatePoolObjectController>()) {
            // The controller takes over the pool entry. DestroySceneNode looks for this same
            // component to tell how a node has to be given up, so effects should be ended through
            // it and not destroyed directly.
            controller->SetPoolObject(std::move(poolEntry));
        }
        return node;
    }
    engine::SceneObject* node = Instantiate(entry->templateAsset, parentNode);
    if (node != nullptr) node->SetName(std::string(name));
    return node;
}

void ObjectSpawner::DestroySceneNode(engine::SceneObject* node) {
    if (node == nullptr) return;
    if (auto* controller = node->GetComponent<TemplatePoolObjectController>()) {
        // A node with a controller is left to it to end; a node without one is destroyed here.
        controller->Kill();
    } else {
        node->Destroy();
    }
}

// --- backgrounds ---

Background* ObjectSpawner::SpawnBackground(std::string_view name) {
    std::shared_ptr<TemplateData> entry = GetBackgroundTemplate(name);
    engine::SceneObject* node = Instantiate(entry->templateAsset);
    if (node == nullptr) return nullptr;
    node->SetName("Background" + std::string(name));
    auto* background = node->GetComponent<Background>();
    // A template without layers (the dummy of a missing background) would only leave an empty object behind.
    if (background == nullptr) node->Destroy();
    return background;
}

// --- heroes ---

engine::SceneObject* ObjectSpawner::SpawnPlayerSceneNode(std::string_view name, engine::Transform* parent) {
    // The folder follows the model quality at the time of the first lookup. This gives only the
    // hero's looks: no record is taken and nothing is added to the spawner's lists here.
    std::shared_ptr<ObjectData> data = GetObject(name, PlayerTemplateFolder());
    engine::SceneObject* node =
        Instantiate(data->templateData->templateAsset, parent != nullptr ? &parent->Owner() : nullptr);
    if (node != nullptr) node->SetName(std::string(name));
    return node;
}

Player* ObjectSpawner::SpawnPlayer(std::string_view name, physics::Vector2 position) {
    std::shared_ptr<ObjectData> data = GetObject(name, PlayerTemplateFolder());
    engine::SceneObject* node = Instantiate(data->templateData->templateAsset);
    if (node == nullptr) return nullptr;
    node->SetName(std::string(name));
    Player* hero = SpawnPlayer(name, node, *data, position);
    // The scene object was made for this hero alone.
    if (hero == nullptr) node->Destroy();
    return hero;
}

Player* ObjectSpawner::SpawnPlayer(std::string_view name, engine::SceneObject* node, physics::Vector2 position) {
    std::shared_ptr<ObjectData> data = GetObject(name, PlayerTemplateFolder());
    // The node belongs to the caller. If no hero comes of it, null is returned and the node is
    // left in place, though already renamed, whereas the overload above destroys the node it made
    // itself.
    return SpawnPlayer(name, node, *data, position);
}

Player* ObjectSpawner::SpawnPlayer(std::string_view name, engine::SceneObject* node, const ObjectData& objectData,
                                   physics::Vector2 position) {
    if (node == nullptr) return nullptr;
    node->SetName(std::string(name));
    const ObjectDef* definition = objectData.definition.get();
    // The definition decides which record pool is asked; without one the plain level object kind
    // is used, and the cast below settles whether the record can be a hero.
    const LevelObject::PoolType kind = definition != nullptr ? definition->poolType : LevelObject::PoolType::LEVEL_OBJECT;
    std::unique_ptr<LevelObject> record;
    int poolIndex = 0;
    TakeRecord(kind, record, poolIndex);
    auto* hero = dynamic_cast<Player*>(record.get());
    if (hero == nullptr) {
        // The record goes back to the pool it came from, which is why TakeRecord also gives the
        // index. Dropping it here would free it and leave the pool one short.
        levelObjectPools[static_cast<std::size_t>(poolIndex)]->ReturnObject(std::move(record));
        return nullptr;
    }
    hero->Init(node, definition, objectData.minBound, objectData.maxBound, position, 0.0f, {1.0f, 1.0f}, 0, nullptr);
    if (objectData.animationExtraInfo) hero->InitAnimationExtraInfo(objectData.animationExtraInfo);
    // Ownership moves last, once the hero is fully set up. Moving the owning pointer does not move
    // the object, so hero stays valid for the return.
    Own(std::move(record), poolIndex);
    return hero;
}

void ObjectSpawner::PlayerCageInit(engine::SceneObject* node) {
    if (node == nullptr) return;
    // A node without an animator is passed over. None of the SpawnPlayer overloads calls this, so
    // the cage animation needs a call of its own.
    if (auto* animator = node->GetComponentInChildren<engine::Animator>(true)) animator->Play("CageLock", 0);
}
