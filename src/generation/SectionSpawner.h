#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "generation/SectionGenerator.h"

struct SectionDef;

// Lays hand-made sections end to end along x, the first from x = 0, each next one where the one before ends. The
// next section is a forced one while an override holds, else what the generators give, one generator after
// another as each runs out. A section is loaded the first time it is placed and kept by catalogue index; its
// objects go to the object spawner, at once while the game loads and over several frames once it plays, so
// that no frame pays for a whole section.
class SectionSpawner : public engine::Behaviour {
public:
    // The placeholder that stands in for every name the catalogue does not hold.
    static constexpr const char* DUMMY_SECTION = "SectionIsNotFound";
    static constexpr const char* CATALOGUE = "Sections/list";

    // A section waiting to be placed, with what to do when the hero reaches it.
    struct SpawnQueueData {
        std::string SectionName;
        SectionGenerator::StartCallback OnStartSection;
    };

    static SectionSpawner* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    ~SectionSpawner() override;

    // Reads the catalogue and makes one generator per name, in order; then a reset.
    void Init(const std::vector<std::string>& sectionGeneratorNames);
    // A new run: from x = 0 with the first generator, every generator rewound, no override. What is queued or
    // being placed, the cache and the placement counts stay.
    void Reset();
    // Once a frame: keeps one section queued or being placed while the next one's start is near the screen.
    void Run();

    void SetSyncMode(bool value) { syncMode = value; }
    void SetSpawnOffset(float value) { spawnOffset = value; }
    // count 1 or more: that section for the next count sections; 0 or less: until cleared.
    void SetOverrideSection(const std::string& name, int count);
    void ClearOverrideSection();
    // Empty while no section is forced.
    const std::string& GetOverrideSectionName() const { return overrideSectionName; }
    // Places that section next, out of turn, and then runs endAction (which may be none).
    void ForceSpawn(const std::string& sectionName, std::function<void()> endAction);

    bool IsSyncMode() const { return syncMode; }
    float GetSpawnOffset() const { return spawnOffset; }
    float GetOffsetX() const { return offsetX; }
    bool IsSpawning() const { return isSpawning; }
    int GetSectionCount() const { return sectionCount; }
    const std::string& GetLastSectionName() const { return lastSectionName; }

private:
    friend struct SectionSpawnerTestPeer;

    // The next name and its start callback: the override while it holds, else the generators in turn.
    std::string GetNextSectionName(SectionGenerator::StartCallback& onStart);
    // The catalogue index of a name, the placeholder's for a name it does not hold; lastSectionName follows.
    int ResolveSection(const std::string& name);
    // The cached section of that index, or the placeholder when it does not load; none when neither does.
    std::shared_ptr<SectionDef> Loaded(int index);
    // The same over frames, into the slot when it is still empty.
    engine::Routine LoadSectionAsync(int index, std::string name);
    void SubstitutePlaceholder();
    void Place(const SectionDef& section, SectionGenerator::StartCallback onStart);

    void SpawnNextSync(const std::string& sectionName, SectionGenerator::StartCallback onStart);
    engine::Routine SpawnNext(std::string sectionName, SectionGenerator::StartCallback onStart);
    void ForceSpawnSync(const std::string& sectionName, const std::function<void()>& endAction);
    engine::Routine ForceSpawn_Routine(std::string sectionName, std::function<void()> endAction);

    inline static engine::Ref<SectionSpawner> instance;

    // Fields in their declared order.
    std::map<std::string, int, std::less<>> sectionNameMap;
    // One slot per catalogue index, empty until that section is first placed; one more at the end for the
    // placeholder when the catalogue lacks it, so that it never fills another section's slot.
    std::vector<std::shared_ptr<SectionDef>> sectionDefs;
    int defaultSectionId = 0;
    std::deque<SpawnQueueData> spawnQueue;
    bool isSpawning = false;
    float offsetX = 0.0f;
    int spawnCount = 0;
    int spawnRegisterCount = 0;
    std::vector<std::unique_ptr<SectionGenerator>> sectionGenerators;
    int numSectionGenerators = 0;
    int sectionGeneratorId = 0;
    int sectionCount = 0;
    std::string overrideSectionName;
    bool hasOverrideSection = false;
    int overrideSectionLoopCount = 0;
    std::string lastSectionName;
    float spawnOffset = 0.0f;
    bool syncMode = true;
};

REGISTER_COMPONENT(SectionSpawner);
