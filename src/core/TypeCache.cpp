/*
 * Turns a component type name into a factory, asking the cache first and then the registry.
 */
#include "core/TypeCache.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

// Cuts after whichever separator comes last: "UI.Button" gives "Button", and "a.b::c" gives "c".
std::string_view Unqualified(std::string_view name) {
    const size_t colons = name.rfind("::");
    const size_t dot = name.rfind('.');
    size_t start = 0;
    if (colons != std::string_view::npos) start = colons + 2;
    if (dot != std::string_view::npos && dot + 1 > start) start = dot + 1;
    return name.substr(start);
}

}  // namespace

TypeCache::Type TypeCache::GetType(std::string_view typeName) {
    if (auto it = cache.find(typeName); it != cache.end()) return it->second;

    const auto& registry = engine::ComponentRegistry::Instance();
    std::string found;
    if (registry.Has(typeName)) {
        found = std::string(typeName);
    } else if (const auto bare = Unqualified(typeName); bare != typeName && registry.Has(bare)) {
        found = std::string(bare);
    } else {
        return {};
    }
    Type type = [found] { return engine::ComponentRegistry::Instance().Create(found); };
    // Stored under the name as asked, so a qualified and a bare spelling each get their own entry.
    cache.emplace(std::string(typeName), type);
    return type;
}
