/*
 * Keeps one table of animatable fields for the whole program, where a field's id is its index.
 * Register fills it, Find turns a name into an id, and Apply offers a value to a node's
 * components. Entries are not removed or reordered, so an id stays valid once given.
 */
#include "engine/anim/AnimatedFields.h"

#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct Entry {
    std::string property;
    AnimatedFields::Kind kind = AnimatedFields::Kind::FLOAT;
    std::vector<AnimatedFields::Setter> setters;  // one per registering type (a base and a kind may share a name)
};

std::vector<Entry>& Entries() {
    // Built on first use, so registrations made during static initialisation find it ready
    // whatever order the source files come in.
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

int AnimatedFields::Register(std::string property, Kind kind, Setter setter) {
    std::vector<Entry>& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].property != property) continue;
        // The first kind stays in force for the entry; the new setter is added all the same.
        if (entries[i].kind != kind) Log::Warning("[Animation] " + property + " registered as float and as bool");
        entries[i].setters.push_back(std::move(setter));
        return static_cast<int>(i);
    }
    entries.push_back({std::move(property), kind, {}});
    entries.back().setters.push_back(std::move(setter));
    return static_cast<int>(entries.size() - 1);
}

int AnimatedFields::Find(std::string_view property) {
    const std::vector<Entry>& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].property == property) return static_cast<int>(i);
    }
    return -1;
}

// The id must come from Register or a successful Find; -1 is not allowed here.
AnimatedFields::Kind AnimatedFields::KindOf(int id) { return Entries()[static_cast<std::size_t>(id)].kind; }

const std::string& AnimatedFields::NameOf(int id) { return Entries()[static_cast<std::size_t>(id)].property; }

int AnimatedFields::Apply(int id, SceneObject& node, float value) {
    if (id < 0 || id >= static_cast<int>(Entries().size())) return 0;
    const Entry& entry = Entries()[static_cast<std::size_t>(id)];
    int received = 0;
    for (const auto& component : node.Components()) {
        if (component->IsBeingDestroyed()) continue;
        for (const Setter& setter : entry.setters) {
            if (setter(*component, value)) {
                ++received;
                // A component counts once, even when setters for both its base and its own type
                // would accept it.
                break;
            }
        }
    }
    return received;
}

}  // namespace engine
