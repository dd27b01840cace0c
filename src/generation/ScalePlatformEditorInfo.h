#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelObjectEditorInfo.h"
#include "generation/ObjectSpawner.h"

// A stretch of ground or platform of whole unit pieces, laid out in a section by its length and type. The section
// keeps four entries: [0] the length as an integer, [1] the type by name, [2] and [3] empty (room the ground runs
// never used). In the section it shows as its pieces, made again on every Refresh.
class ScalePlatformEditorInfo final : public LevelObjectEditorInfo {
public:
    // The spawner lays out the same stretches from these entries.
    using PlatformType = ObjectSpawner::PlatformType;

    // Where the piece templates are.
    static constexpr const char* EDITOR_FOLDER = "LevelObjects/Templates/";

    static std::string_view TypeName(PlatformType type);
    // The type with exactly this name; none for anything else.
    static std::optional<PlatformType> TypeNamed(std::string_view name);

    void ReadFields(const nlohmann::json& fields) override;
    // Reads only from two entries on: a stretch needs both its length and its type.
    void Load(const std::vector<std::string>& sectionProperties) override;
    std::optional<std::vector<std::string>> Save() override;
    // The pieces again: the old ones go at once, and new ones are made only inside a section and for a length.
    void Refresh() override;
    // From the left end: down to the bottom of what the type shows, up to one unit over the top.
    void UpdateDisplayRange() override;

    std::string groundTemplate = std::string(EDITOR_FOLDER) + "GroundMid1_2";  // one unit wide, centred
    std::string platformTemplate = std::string(EDITOR_FOLDER) + "PlatformMid1_2";
    int Length = 0;
    PlatformType Type = PlatformType::BASE;
};

REGISTER_COMPONENT(ScalePlatformEditorInfo);
