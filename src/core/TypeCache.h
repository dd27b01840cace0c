#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

// Component types by name, remembered once found.
class TypeCache {
public:
    // Makes a new, unattached component of the type; empty when there is no such type.
    using Type = std::function<std::unique_ptr<engine::Component>()>;

    // The game's own name first ("Background"), then the name without its qualification
    // ("engine::SpriteRenderer", "UI.Button"). A miss is not remembered: the type may be registered later.
    static Type GetType(std::string_view typeName);

    static void ResetForTests() { cache.clear(); }

private:
    inline static std::map<std::string, Type, std::less<>> cache;
};
