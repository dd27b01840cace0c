#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/LevelObjectEditorInfo.h"

// The authoring side of the enemies' section properties: what a designer sets on an enemy placed in a section,
// written into the entry's string properties and read back from them. The enemies read the same positions when
// they are spawned, so these layouts must not drift from theirs. Numbers use the invariant text form, so a section
// saved on a machine with a comma decimal point reads back anywhere.

// The enemies whose only section property is [0] the meet-time offset (seconds added to their meet time).
class MeetTimeEditorInfo : public LevelObjectEditorInfo {
public:
    void ReadFields(const nlohmann::json& fields) override;
    void Load(const std::vector<std::string>& sectionProperties) override;
    std::optional<std::vector<std::string>> Save() override;

    float meetTimeOffset = 0.0f;
};

class DiggerEnemyEditorInfo final : public MeetTimeEditorInfo {};
class HangerEnemyEditorInfo final : public MeetTimeEditorInfo {};
class HopperEnemyEditorInfo final : public MeetTimeEditorInfo {};
class SpiderEditorInfo final : public MeetTimeEditorInfo {};
class BikerEnemyEditorInfo final : public MeetTimeEditorInfo {};
class BomberEnemyEditorInfo final : public MeetTimeEditorInfo {};

// The jumper: [0] the side it jumps to as an integer, [1] the meet-time offset. Old sections may hold only the
// direction; the offset then stays as it was.
class JumperEnemyEditorInfo final : public LevelObjectEditorInfo {
public:
    enum class Direction : int { DOWN = -1, RANDOM = 0, UP = 1 };

    void ReadFields(const nlohmann::json& fields) override;
    void Load(const std::vector<std::string>& sectionProperties) override;
    std::optional<std::vector<std::string>> Save() override;

    Direction direction = Direction::RANDOM;
    float meetTimeOffset = 0.0f;
};

// The patrolling saucer: [0] the meet-time offset, [1] and [2] the destination it flies to. A shorter array sets
// what it holds and leaves the rest.
class UFOPatrolEnemyEditorInfo final : public LevelObjectEditorInfo {
public:
    void ReadFields(const nlohmann::json& fields) override;
    void Load(const std::vector<std::string>& sectionProperties) override;
    std::optional<std::vector<std::string>> Save() override;

    float meetTimeOffset = 0.0f;
    float DestPosX = 0.0f;
    float DestPosY = 0.0f;
};

REGISTER_COMPONENT(DiggerEnemyEditorInfo);
REGISTER_COMPONENT(HangerEnemyEditorInfo);
REGISTER_COMPONENT(HopperEnemyEditorInfo);
REGISTER_COMPONENT(SpiderEditorInfo);
REGISTER_COMPONENT(BikerEnemyEditorInfo);
REGISTER_COMPONENT(BomberEnemyEditorInfo);
REGISTER_COMPONENT(JumperEnemyEditorInfo);
REGISTER_COMPONENT(UFOPatrolEnemyEditorInfo);
