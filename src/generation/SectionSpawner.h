#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

// Lays hand-made sections end to end ahead of the screen, chosen by its generators. Least form: the switches and
// getters Game and the sequences use; no catalogue is read and no section is placed yet.
class SectionSpawner : public engine::Behaviour {
public:
    static constexpr const char* DUMMY_SECTION = "SectionIsNotFound";

    static SectionSpawner* Instance() { return instance.Get(); }

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
    }

    void Init(const std::vector<std::string>& generatorNames) { (void)generatorNames; }
    void Reset() {
        offsetX = 0.0f;
        sectionCount = 0;
    }
    void Run() {}
    void SetSyncMode(bool value) { syncMode = value; }
    void SetSpawnOffset(float value) { spawnOffset = value; }
    void SetOverrideSection(const std::string& name, int count) {
        (void)name;
        (void)count;
    }
    void ClearOverrideSection() {}

    bool IsSyncMode() const { return syncMode; }
    float GetSpawnOffset() const { return spawnOffset; }
    float GetOffsetX() const { return offsetX; }
    bool IsSpawning() const { return false; }
    int GetSectionCount() const { return sectionCount; }

private:
    inline static engine::Ref<SectionSpawner> instance;
    float offsetX = 0.0f;
    int sectionCount = 0;
    float spawnOffset = 0.0f;
    bool syncMode = true;
};

REGISTER_COMPONENT(SectionSpawner);
