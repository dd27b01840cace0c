#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "physics/Vector2.h"

// One object of a hand-made section, placed relative to the section's origin (its start x, height 0).
struct SectionObjectDef {
    std::string name;
    physics::Vector2 position;
    physics::Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees
    int layer = 0;
    std::string objectTag;
    std::vector<std::string> properties;
};

// A hand-made section ("Sections/<name>"): how long it is and what lies in it.
struct SectionDef {
    static constexpr std::string_view TYPE_NAME = "SectionDef";
    static constexpr const char* FOLDER = "Sections/";

    // The section of that name, which it then carries; none when it is missing or unreadable.
    static std::shared_ptr<SectionDef> Load(std::string_view name);
    // Members missing from the data take their defaults; a member of the wrong kind throws, so that the loader
    // reports the file and reads it as missing.
    static std::shared_ptr<SectionDef> FromJson(const nlohmann::json& document);

    // The asset's name, which the document itself does not hold.
    std::string name;
    float width = 0.0f;
    std::vector<SectionObjectDef> objects;
};
