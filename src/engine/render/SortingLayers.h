#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The sorting layers, drawn in the order they are defined, and inside a layer by sorting order. A name not
// defined yet is appended, so a template's layer always draws, above the known ones.
class SortingLayers {
public:
    static void Define(const std::vector<std::string>& names);
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Names();
    static void ResetForTests();
};

}  // namespace engine
