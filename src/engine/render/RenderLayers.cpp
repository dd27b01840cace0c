/*
 * Keeps two name tables: 32 fixed slots whose indices become culling-mask bits, and a growing list
 * whose positions give the drawing order. Looking up a name also registers it, so Bit and Mask can
 * fill a slot, and the order of first use decides the index. Both tables are function-local
 * statics, built when first asked for.
 */
#include "engine/render/RenderLayers.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

// Slots 3, 6 and 7 stay empty, and IndexOf passes over them when it places a new name.
std::vector<std::string> DefaultRenderLayers() {
    std::vector<std::string> names(RenderLayers::COUNT);
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::vector<std::string>& RenderLayerNames() {
    static std::vector<std::string> names = DefaultRenderLayers();
    return names;
}

std::vector<std::string>& SortingLayerNames() {
    static std::vector<std::string> names = {"Default"};
    return names;
}

}  // namespace

// All slots are compared before one is filled, so a name never takes two. The first new name gets
// 8, and slots 8 to 31 leave room for 24 of them.
int RenderLayers::IndexOf(std::string_view name) {
    std::vector<std::string>& names = RenderLayerNames();
    if (name.empty()) return 0;
    for (int i = 0; i < COUNT; ++i) {
        if (names[i] == name) return i;
    }
    // New names take the user range first, the way an engine's project settings list them.
    for (int i = 8; i < COUNT; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

std::string RenderLayers::NameOf(int index) {
    if (index < 0 || index >= COUNT) return "";
    return RenderLayerNames()[index];
}

std::uint32_t RenderLayers::Bit(std::string_view name) {
    const int index = IndexOf(name);
    // A full table yields an empty mask, since shifting by -1 is undefined. "UI" at index 5 gives
    // 32.
    return index < 0 ? 0u : (1u << index);
}

std::uint32_t RenderLayers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) mask |= Bit(name);
    return mask;
}

void RenderLayers::ResetForTests() { RenderLayerNames() = DefaultRenderLayers(); }

void SortingLayers::Define(const std::vector<std::string>& names) {
    // "Default" keeps its place when the list names it; otherwise it sorts first.
    std::vector<std::string> ordered;
    if (std::find(names.begin(), names.end(), "Default") == names.end()) ordered.push_back("Default");
    for (const std::string& name : names) {
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(name);
    }
    // The whole table is replaced, so an index kept from before may now mean another layer.
    SortingLayerNames() = std::move(ordered);
}

int SortingLayers::IndexOf(std::string_view name) {
    std::vector<std::string>& names = SortingLayerNames();
    if (name.empty()) name = "Default";
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<int>(found - names.begin());
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

const std::vector<std::string>& SortingLayers::Names() { return SortingLayerNames(); }

void SortingLayers::ResetForTests() { SortingLayerNames() = {"Default"}; }

}  // namespace engine
