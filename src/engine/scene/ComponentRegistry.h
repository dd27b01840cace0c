#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Component types by the names templates use for them ("Background", "SpriteRenderer").
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    static ComponentRegistry& Instance();

    template <class T>
    bool Register(std::string_view name) {
        return Add(name, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
    // False (with a log line) when the name is taken; the first registration stays.
    bool Add(std::string_view name, Factory factory);
    // A new, unattached component; null for a name nobody registered.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    std::vector<Entry> entries;
};

}  // namespace engine

// Registers a component type under its own name. Put it in the type's header, after the class: a static
// library drops object files nobody references, and a registration alone in a .cpp would go with them.
#define REGISTER_COMPONENT(Type)                                 \
    [[maybe_unused]] inline const bool gromble_registered_##Type = \
        ::engine::ComponentRegistry::Instance().Register<Type>(#Type)
