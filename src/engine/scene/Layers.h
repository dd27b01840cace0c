#pragma once

#include <string>
#include <string_view>

namespace engine {

// The 32 render layers, by index and by name. Cameras cull by a mask of layers; objects name theirs.
// A name never seen before takes the first free index, so data can name layers without a central list.
class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int UI = 5;

    // -1 for an empty name, or when all 32 are taken.
    static int NameToLayer(std::string_view name);
    // The index of a name, adding it when new (-1 when no index is left).
    static int Define(std::string_view name);
    // "" for an unnamed or out-of-range index.
    static const std::string& LayerToName(int layer);
    static unsigned Mask(int layer) { return layer >= 0 && layer < COUNT ? 1u << layer : 0u; }
    static void ResetForTests();
};

}  // namespace engine
