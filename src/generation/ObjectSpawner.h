#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompactQueue.h"
#include "core/LevelObject.h"
#include "core/LinkManager.h"
#include "core/LinkedList.h"
#include "core/ObjectPool.h"
#include "core/TemplatePool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "generation/GroundSpawner.h"
#include "physics/Vector2.h"

class AnimationExtraInfo;
class Background;
class ObjectDef;
class Player;
struct SectionDef;
struct SectionObjectDef;

namespace engine {
class SceneObject;
class Template;
class Transform;
}  // namespace engine

// The one service of the game scene that turns names into objects. It finds what a name means (its definition,
// its template from the folder the device's quality and the environment call for, its display bounds), caches
// that by name, keeps the template pools made at start-up and one record pool per kind of level object, and
// makes effects, backgrounds and heroes on request. Sections register their objects here: each becomes a
// pending spawn, sorted by left bound, that spawns when it comes within a window ahead of the screen. Every
// live level object sits in one of two lists, the static ones (never stepped) and the dynamic ones that Game
// steps, until the window, the object itself or a restart retires it.
//
// Retired records are handed out again for the next spawn of their kind, reset and under a new handle
// generation, so a reference kept from the old use reads as empty while a warm run never touches the heap.
class ObjectSpawner : public engine::Behaviour {
public:
    using LevelObjectList = LinkedList<LevelObject*>;
    using TemplateAsset = std::shared_ptr<const engine::Template>;

    static constexpr const char* DEFAULT_TEMPLATE_FOLDER = "LevelObjects/Templates";
    // Animated obstacles and ground enemies drawn frame by frame, for devices that cannot afford their rigs.
    static constexpr const char* LOW_MODEL_TEMPLATE_FOLDER = "LevelObjects/Templates/Sequence";
    static constexpr const char* GENERIC_TEMPLATE_FOLDER = "Templates";
    static constexpr const char* PLAYER_TEMPLATE_FOLDER = "LevelObjects/Templates/Players";
    static constexpr const char* LOW_MODEL_PLAYER_TEMPLATE_FOLDER = "LevelObjects/Templates/Players/SpriteOnly";
    static constexpr const char* BACKGROUND_FOLDER = "Backgrounds";
    static constexpr const char* LOW_BACKGROUND_FOLDER = "Backgrounds/Low";
    static constexpr const char* DUMMY_TEMPLATE = "LevelObjects/Templates/Dummy";
    static constexpr const char* DEFINITION_FOLDER = "LevelObjects/";
    static constexpr const char* ANIMATION_EXTRA_INFO_FOLDER = "AnimationExtraInfo/";
    static constexpr const char* ENVIRONMENT_FOLDER = "Environments/";
    static constexpr const char* POOL_ROOT_NAME = "_Pool_Root_";
    // A section placed by the routine registers this many objects a frame at most.
    static constexpr int REGISTER_SPAWN_PER_FRAME = 20;
    // Rockets and rolling lasers come at the hero: they spawn this much earlier so that he sees them coming.
    static constexpr float EARLY_SPAWN_OFFSET = 35.0f;

    // One cached template. The first request of a name fixes its folder and variant flag for as long as the
    // name stays cached.
    struct TemplateData {
        std::string folder;
        std::string name;
        bool hasEnvMapper = false;
        TemplateAsset templateAsset;  // the loaded template, or the dummy
        std::string envFolder;        // the environment's variant sub-folder in use; empty for none
        TemplatePool* pool = nullptr;
    };

    // One cached kind of object.
    struct ObjectData {
        std::shared_ptr<const ObjectDef> definition;
        // Display bounds relative to the position, unscaled and unrotated.
        physics::Vector2 minBound;
        physics::Vector2 maxBound;
        std::shared_ptr<TemplateData> templateData;
        std::shared_ptr<const AnimationExtraInfo> animationExtraInfo;
    };

    // Where a resumable loader leaves its result. The spawner's two holders carry one result at a time, so
    // only one loading chain runs at a time.
    template <class T>
    class ObjectWrapper {
    public:
        void Reset() { item = T(); }
        void SetItem(T value) { item = std::move(value); }
        const T& GetItem() const { return item; }

    private:
        T item{};
    };
    using ObjectRequest = ObjectWrapper<std::shared_ptr<ObjectData>>;
    using TemplateRequest = ObjectWrapper<std::shared_ptr<TemplateData>>;

    // One pending spawn; records are reused.
    struct LevelObjectPreSpawnData {
        std::string name;
        physics::Vector2 position;
        float rotation = 0.0f;  // degrees
        physics::Vector2 scale{1.0f, 1.0f};
        int layer = 0;
        // World bounds, for the window.
        physics::Vector2 minBound;
        physics::Vector2 maxBound;
        bool hasProperties = false;
        std::vector<std::string> properties;
    };

    // A ground or platform piece as sections place it: how long it is, the kind of run it makes, and where its
    // left end lies from its placed position.
    struct SpecificGroundSpawnInfo {
        int length = 0;
        int bodyType = GroundSpawner::SOLID_BODY;
        int displayType = GroundSpawner::GROUND_DISPLAY;
        physics::Vector2 offset;
    };
    // What a "ScalePlatform" of a section is, by its second property.
    enum class PlatformType : int { BASE = 0, LOW_PLATFORM = 1, THICK_PLATFORM = 2 };
    using GroundRunList = LinkedList<std::unique_ptr<GroundSpawner>>;

    // A registered section whose start the hero has yet to pass.
    struct SectionSpawnInfo {
        float start = 0.0f;
        float end = 0.0f;
        std::string name;
        std::function<void()> startCallback;
    };

    // None until the game scene's spawner wakes.
    static ObjectSpawner* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    ~ObjectSpawner() override;

    // --- start-up ---
    // The template pools of the start-up table, the record pools and the preloaded definitions. Nothing is
    // instantiated yet: the pools fill one a frame once DelayInit starts.
    void Init();
    void DelayInit();

    // --- definitions and templates, cached by name ---
    // folder: where the template is looked for when the name is not cached yet; empty for the default folder.
    std::shared_ptr<ObjectData> GetObject(std::string_view name, std::string_view overrideTemplateFolder = {});
    std::shared_ptr<ObjectData> GetObjectIfExists(std::string_view name) const;
    // Leaves the object data in request. Finishes at once, without waiting a frame, when the name is cached.
    engine::Routine GetObjectAsync(std::string name, ObjectRequest& request);
    void ClearObjectDef(std::string_view name);

    std::shared_ptr<TemplateData> GetTemplate(std::string_view name, std::string_view folder, bool hasEnvMapper);
    std::shared_ptr<TemplateData> GetTemplateIfExists(std::string_view name) const;
    engine::Routine GetTemplateAsync(std::string name, TemplateRequest& request, std::string folder,
                                     bool hasEnvMapper);
    std::shared_ptr<TemplateData> GetGenericTemplate(std::string_view name);
    std::shared_ptr<TemplateData> GetBackgroundTemplate(std::string_view name);
    // Forgets the cached template; a pool made for it stays.
    void ClearTemplateDef(std::string_view name);

    // A pool of the template's instances, with no users yet. root: where idle instances wait; none for the
    // spawner's own pool root.
    TemplatePool* CreateTemplatePool(std::string_view name, int initialSize, int maxSize, engine::Transform* root,
                                     std::string_view folder, bool hasEnvMapper);
    engine::Transform* GetDefaultTemplatePoolRoot();
    void IncreaseTemplatePoolActiveRefCount(std::string_view name);
    void DecreaseTemplatePoolActiveRefCount(std::string_view name);

    // --- environments ---
    // Which templates the environment replaces from now on; templates already cached keep theirs.
    void LoadEnvironment(const std::string& name);
    // Loads the environment, then swaps the templates of cached names, their pools and the live objects.
    void ChangeEnvironment(const std::string& name);
    const std::string& GetEnvTemplateFolder() const { return envTemplateFolder; }

    // --- effects, backgrounds and heroes ---
    // The effect template of that name, from its pool when it has one (back to the pool when its controller
    // says so), placed under parent when given.
    engine::SceneObject* SpawnSceneNode(std::string_view name, engine::Transform* parent = nullptr);
    void DestroySceneNode(engine::SceneObject* node);
    // The environment's layered background; none when its template carries no Background.
    Background* SpawnBackground(std::string_view name);
    engine::SceneObject* SpawnPlayerSceneNode(std::string_view name, engine::Transform* parent);
    // The hero, set up but in no list: Game holds and steps him. None when the kind does not make a hero.
    Player* SpawnPlayer(std::string_view name, physics::Vector2 position);
    Player* SpawnPlayer(std::string_view name, engine::SceneObject* node, physics::Vector2 position);
    Player* SpawnPlayer(std::string_view name, engine::SceneObject* node, const ObjectData& objectData,
                        physics::Vector2 position);
    // The hero waiting in a cage strikes his caged pose.
    void PlayerCageInit(engine::SceneObject* node);

    // --- legacy names ---
    void AddNameMap(std::string legacyName, std::string currentName);
    // The current name of a legacy one, else the name itself.
    std::string_view GetMapName(std::string_view name) const;
    std::string_view GetInvMapName(std::string_view name) const;

    // --- registration ---
    // A section whose left edge lies at offset: its span is recorded and its objects become pending spawns.
    void RegisterSpawnSync(const SectionDef& section, physics::Vector2 offset, std::function<void()> startCallback);
    engine::Routine RegisterSpawn(std::shared_ptr<const SectionDef> section, physics::Vector2 offset,
                                  std::function<void()> startCallback);
    void RegisterSpawnSync(const SectionObjectDef& object, physics::Vector2 offset);
    engine::Routine RegisterSpawn(SectionObjectDef object, physics::Vector2 offset);
    // properties: none (null) or the object's string properties.
    void RegisterSpawnSync(std::string_view name, physics::Vector2 position, float rotation, physics::Vector2 scale,
                           int layer, const std::vector<std::string>* properties);
    engine::Routine RegisterSpawn(std::string name, physics::Vector2 position, float rotation, physics::Vector2 scale,
                                  int layer, std::optional<std::vector<std::string>> properties);

    // --- spawning and the live lists ---
    void Spawn(const LevelObjectPreSpawnData& record);
    // None when no scene object can be made for it.
    LevelObject* SpawnLevelObject(std::string_view name, physics::Vector2 position, float rotation,
                                  physics::Vector2 scale, int layer, const std::vector<std::string>* properties);
    LevelObject* SpawnLevelObject(std::string_view name, physics::Vector2 position, float rotation,
                                  physics::Vector2 scale) {
        return SpawnLevelObject(name, position, rotation, scale, 0, nullptr);
    }
    LevelObject* SpawnLevelObject(std::string_view name, physics::Vector2 position) {
        return SpawnLevelObject(name, position, 0.0f, {1.0f, 1.0f}, 0, nullptr);
    }
    // Lists an object made without the spawner, so that it is stepped and retired like the others.
    void ManageLevelObject(LevelObject* levelObject);
    void InsertLevelObjectToList(LevelObject* levelObject);
    // Once a frame: spawns what the window reaches, then retires what left it or was marked.
    void Run();
    void AddToPendingUnspawnList(LevelObject& levelObject);
    LevelObjectList& GetStaticLevelObjectList() { return staticLevelObjects; }
    LevelObjectList& GetDynamicLevelObjectList() { return dynamicLevelObjects; }
    void SetEnableCage(bool value) { enableCage = value; }
    bool IsCageEnabled() const { return enableCage; }
    const std::string& GetCurrentSectionName() const { return currentSectionName; }
    // A restart: nothing pending, every listed object retired, no section waiting.
    void Reset();

private:
    friend struct ObjectSpawnerTestPeer;

    // What a section object turns into.
    struct SectionObjectTarget {
        enum class Kind { NOTHING, GROUND, OBJECT } kind = Kind::NOTHING;
        std::string_view name;
        bool withProperties = false;
    };
    // A record this spawner made, and the pool it goes back to once retired.
    struct OwnedRecord {
        std::unique_ptr<LevelObject> record;
        int poolIndex = 0;
    };

    // New scene objects of the spawner belong to the game scene, whichever scene is active while it runs (the
    // boot scene is, during start-up): under parent, or at the game scene's top level.
    engine::SceneObject* Instantiate(const TemplateAsset& templateAsset, engine::SceneObject* parent = nullptr) const;
    engine::SceneObject* CreateNode(std::string name) const;

    engine::Routine DelayInit_Routine();
    void CreateLevelObjectPools();
    // The stand-in for the template at missingPath, which could not be loaded.
    const TemplateAsset& DummyTemplate(const std::string& missingPath);
    bool HasEnvVariant(std::string_view templateName) const;
    std::string TemplatePath(const TemplateData& entry) const;
    std::shared_ptr<TemplateData> MakeTemplateEntry(std::string_view name, std::string_view folder,
                                                    bool hasEnvMapper) const;
    // The display bounds of a name without a definition: its template's first sprite, or zero.
    static void SpriteBounds(const TemplateAsset& templateAsset, ObjectData& data);
    static bool IsLowModelQuality();
    const char* PlayerTemplateFolder() const;

    SectionObjectTarget ResolveSectionObject(std::string_view name) const;
    void AddSection(const SectionDef& section, physics::Vector2 offset, std::function<void()> startCallback);
    // Measures the object in the world and puts it into the pending queue in order.
    void QueuePreSpawn(std::string_view name, const ObjectData& data, physics::Vector2 position, float rotation,
                       physics::Vector2 scale, int layer, const std::vector<std::string>* properties);

    void CheckSpawn();
    void CheckUnspawn();
    void UnspawnPending();
    void TakeRecord(LevelObject::PoolType kind, std::unique_ptr<LevelObject>& out, int& poolIndex);
    LevelObject* Own(std::unique_ptr<LevelObject> record, int poolIndex);
    // Puts a retired record of this spawner back into its kind's pool.
    void Recycle(LevelObject& levelObject);
    // Records retired outside the lists (a hero Game let go) go back too.
    void ReclaimDroppedRecords();

    // Ground runs: a piece joins the run it touches at that run's right end, or starts one of its own.
    void RegisterGroundSpawn(std::string_view name, physics::Vector2 position,
                             const std::vector<std::string>& properties);
    void RegisterGroundSpawn(float x, float y, int length, int bodyType, int displayType);
    // Into the runs still to show, after every run whose spawn left bound is not beyond x.
    void InsertGroundSpawn(std::unique_ptr<GroundSpawner> run, float x);
    void SpawnGround(float right);
    void UnspawnGround();
    void ResetGround();
    void FillGroundSpawnInfos();

    inline static engine::Ref<ObjectSpawner> instance;

    // Fields in their declared order.
    TemplateAsset dummyTemplate;
    std::vector<std::unique_ptr<TemplatePool>> templatePools;
    std::map<std::string, std::shared_ptr<TemplateData>, std::less<>> templateCache;
    std::map<std::string, std::shared_ptr<ObjectData>, std::less<>> objectCache;
    ObjectPool<LevelObjectPreSpawnData> preSpawnDataPool;
    CompactQueue<std::unique_ptr<LevelObjectPreSpawnData>> preSpawnDataList;
    ObjectRequest objectDataRequest;
    TemplateRequest templateDataRequest;
    std::array<std::unique_ptr<ObjectPool<LevelObject>>, static_cast<std::size_t>(LevelObject::PoolType::COUNT)>
        levelObjectPools;
    std::map<std::string, std::string, std::less<>> objectNameMap;
    std::map<std::string, std::string, std::less<>> objectNameInvMap;
    std::vector<std::string> envTemplateNames;
    std::string envTemplateFolder;
    LinkManager<LevelObject*> levelObjectLinkManager;
    TemplatePool::Links poolObjectLinkManager;
    LevelObjectList staticLevelObjects;
    LevelObjectList dynamicLevelObjects;
    std::vector<LevelObject*> pendingUnspawnLevelObjects;
    // Runs with parts still to show, by spawn left bound; runs shown whole whose pieces still live.
    GroundRunList groundSpawnList;
    GroundRunList groundUnspawnList;
    std::map<std::string, SpecificGroundSpawnInfo, std::less<>> specificGroundSpawnInfos;
    bool enableCage = true;
    LinkedList<SectionSpawnInfo> sectionSpawnList;
    std::string currentSectionName;
    engine::Ref<engine::SceneObject> defaultTemplatePoolObject;
    engine::Ref<engine::SceneObject> environmentNode;
    // Indexed by the records' handle slots.
    std::vector<OwnedRecord> ownedRecords;
};

REGISTER_COMPONENT(ObjectSpawner);
