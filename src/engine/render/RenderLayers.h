#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The 32 render layers that cameras cull by. A name gets the next free index the first time it is used
// (each environment's scenery has a layer named after the environment); "Default" is always 0 and "UI" 5.
class RenderLayers {
public:
    static constexpr int COUNT = 32;
    static constexpr std::uint32_t EVERYTHING = 0xFFFFFFFFu;

    // -1 when the table is full.
    static int IndexOf(std::string_view name);
    static std::string NameOf(int index);
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    static std::uint32_t Bit(std::string_view name);
    static void ResetForTests();
};

// The sorting layers, drawn in the order they are defined; inside a layer by sorting order. A name not
// defined yet is appended, so a template's layer always draws and draws above the known ones.
class SortingLayers {
public:
    static void Define(const std::vector<std::string>& names);
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Names();
    static void ResetForTests();
};

}  // namespace engine
