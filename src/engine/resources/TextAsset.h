#pragma once

#include <string>
#include <string_view>

namespace engine {

// A text resource: the raw bytes of a ".txt" file, or of a ".json" file read as text (the design tables).
struct TextAsset {
    static constexpr std::string_view TYPE_NAME = "TextAsset";

    std::string name;  // the resource path it was loaded from
    std::string text;
};

}  // namespace engine
