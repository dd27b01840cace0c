/*
 * Holds one process-wide table of layer names in which an empty string marks a free index; lookups
 * scan it from 0 upwards, and Define fills the first gap.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {
namespace {

// Index 3 stays empty, so the first new name defined takes 3 and the next takes 6.
std::array<std::string, Layers::COUNT> Defaults() {
    std::array<std::string, Layers::COUNT> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::COUNT>& Names() {
    static std::array<std::string, Layers::COUNT> names = Defaults();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < COUNT; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

int Layers::Define(std::string_view name) {
    const int existing = NameToLayer(name);
    // Returning the known index keeps a name from filling two slots; an empty name leaves with -1,
    // since storing it would leave the slot free.
    if (existing >= 0 || name.empty()) return existing;
    auto& names = Names();
    for (int i = 0; i < COUNT; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < COUNT ? Names()[layer] : none;
}

void Layers::ResetForTests() { Names() = Defaults(); }

}  // namespace engine
