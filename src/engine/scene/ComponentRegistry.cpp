/*
 * Keeps a flat list of names and factory functions, filled through Add and searched from the front
 * by Create and Has, with exact, case-sensitive matches.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so registrations run by static initialisers find it ready whatever order
    // they run in.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Add(std::string_view name, Factory factory) {
    if (name.empty() || factory == nullptr) return false;
    if (Has(name)) {
        Log::Warning("[ComponentRegistry] \"" + std::string(name) + "\" is registered twice; the first stays");
        return false;
    }
    entries.push_back(Entry{std::string(name), factory});
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    for (const auto& entry : entries) {
        if (entry.name == name) return entry.factory();
    }
    return nullptr;
}

bool ComponentRegistry::Has(std::string_view name) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    // Entries stand in registration order, which depends on static initialisation; sorting makes
    // the result independent of it.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
