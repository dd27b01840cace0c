#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SpawnerFixture.h"
#include "generation/SectionDef.h"
#include "generation/SectionSpawner.h"

// Reaches into the section spawner for what only tests read or ask.
struct SectionSpawnerTestPeer {
    static std::string NextName(SectionSpawner& spawner) {
        SectionGenerator::StartCallback onStart;
        return spawner.GetNextSectionName(onStart);
    }
    static int SpawnCount(const SectionSpawner& spawner) { return spawner.spawnCount; }
    static int RegisterCount(const SectionSpawner& spawner) { return spawner.spawnRegisterCount; }
    static std::size_t Queued(const SectionSpawner& spawner) { return spawner.spawnQueue.size(); }
    static const std::vector<std::shared_ptr<SectionDef>>& Slots(const SectionSpawner& spawner) {
        return spawner.sectionDefs;
    }
    static int DefaultSectionId(const SectionSpawner& spawner) { return spawner.defaultSectionId; }
};

namespace gromble::test {

// The game scene with its spawners awake and nothing initialised, and fixture sections, catalogues and
// generators put in memory over the game's data. The screen starts far left, so nothing is queued until a
// test moves it.
class SectionTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        sections = SectionSpawner::Instance();
        ASSERT_NE(sections, nullptr);
        SetScreen(-1000);
    }

    void PutText(std::string_view path, std::string_view text) {
        ASSERT_TRUE(harness.Resources().Put(std::string(path) + ".txt", std::string(text)));
    }
    // A section of that width holding one marker at local x 1, so that where it was laid shows in the pending
    // queue; or holding the given objects.
    void PutSection(std::string_view name, float width, std::string_view objects = "") {
        const std::string list = objects.empty() ? R"({"name": "Marker", "position": [1, 0]})" : std::string(objects);
        Put("Sections/" + std::string(name),
            R"({"$type": "SectionDef", "width": )" + std::to_string(width) + R"(, "objects": [)" + list + "]}");
    }
    void PutSequence(std::string_view name, std::vector<std::string> names, bool loop = false) {
        Put("SectionGenerators/" + std::string(name),
            nlohmann::json{{"$type", "SequenceSectionGeneratorDef"}, {"isLoop", loop}, {"sectionNames", names}}.dump());
    }
    void PutRandom(std::string_view name, std::vector<std::string> names) {
        Put("SectionGenerators/" + std::string(name),
            nlohmann::json{{"$type", "RandomSectionGeneratorDef"}, {"sectionNames", names}}.dump());
    }

    // The x of every pending marker, in queue order: one per section laid.
    std::vector<float> MarkerStarts() const {
        std::vector<float> starts;
        for (const auto* record : ObjectSpawnerTestPeer::Pending(*spawner)) {
            if (record->name == "Marker") starts.push_back(record->position.x - 1.0f);
        }
        return starts;
    }
    int LogCount(std::string_view start) const {
        int count = 0;
        for (const auto& line : logLines) count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    SectionSpawner* sections = nullptr;
};

}  // namespace gromble::test
