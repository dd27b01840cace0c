/*
 * Keeps the sorting layers' names in one list where a name's position is its drawing rank. Define
 * replaces the list, and IndexOf appends names it does not find, so even a lookup can change it.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string>& SortingLayerNames() {
    static std::vector<std::string> names = {"Default"};
    return names;
}

}  // namespace

void SortingLayers::Define(const std::vector<std::string>& names) {
    // "Default" keeps its place when the list names it; otherwise it sorts first.
    std::vector<std::string> ordered;
    if (std::find(names.begin(), names.end(), "Default") == names.end()) ordered.push_back("Default");
    for (const std::string& name : names) {
        // A repeated name keeps its first place: Sky, Actors, Sky becomes Default, Sky, Actors.
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(name);
    }
    SortingLayerNames() = std::move(ordered);
}

int SortingLayers::IndexOf(std::string_view name) {
    std::vector<std::string>& names = SortingLayerNames();
    if (name.empty()) name = "Default";
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<int>(found - names.begin());
    // Appending leaves earlier indices unchanged, and the new name gets the highest one.
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

const std::vector<std::string>& SortingLayers::Names() { return SortingLayerNames(); }

void SortingLayers::ResetForTests() { SortingLayerNames() = {"Default"}; }

}  // namespace engine
