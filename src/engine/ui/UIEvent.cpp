/*
 * Delivers widget events to component methods that are known only by name. Registration fills one
 * shared map from method name to type-testing handlers, and template JSON is read into bindings
 * that carry such names. A call looks the name up, picks the receiving object by an explicit path
 * or by climbing the parents, and offers the value to that object's components. A binding that
 * reaches nobody is logged and counts as 0 receivers.
 */
#include "engine/ui/UIEvent.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

std::map<std::string, std::vector<UIHandlers::Handler>, std::less<>>& Handlers() {
    // Built on first use, so registrations run by static initialisers in other files find the map
    // ready whatever their order.
    static std::map<std::string, std::vector<UIHandlers::Handler>, std::less<>> handlers;
    return handlers;
}

// Every component of the object that answers the method receives it once.
int CallOn(SceneObject& object, const std::vector<UIHandlers::Handler>& handlers, const UIEventValue& value) {
    int received = 0;
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (component->IsBeingDestroyed()) continue;
        for (const UIHandlers::Handler& handler : handlers) {
            if (handler(*component, value)) {
                ++received;
                // Several classes may register one method name. A component that matches two of
                // them, say a base and its derived class, is still called once.
                break;
            }
        }
    }
    return received;
}

}  // namespace

void UIHandlers::Register(std::string method, Handler handler) { Handlers()[std::move(method)].push_back(std::move(handler)); }

SceneObject* UIHandlers::Resolve(SceneObject& from, std::string_view path) {
    SceneObject* at = &from;
    while (!path.empty() && at != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // From a button, "../Panel" steps to the parent and then to its child Panel. Empty parts
        // and "." stay put; a step that finds nothing ends the walk with null.
        if (part == "..") {
            at = at->Parent();
        } else if (!part.empty() && part != ".") {
            at = at->FindChild(part);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at;
}

int UIHandlers::Call(SceneObject& widget, const Binding& binding, const UIEventValue& value) {
    auto found = Handlers().find(binding.method);
    if (found == Handlers().end()) {
        Log::Warning("[UI] \"" + widget.Path() + "\" calls \"" + binding.method + "\", which nothing handles");
        return 0;
    }
    if (binding.hasTarget) {
        SceneObject* target = Resolve(widget, binding.target);
        // An explicit target is final: if it is missing or nothing on it answers, the parents are
        // not tried.
        const int received = target != nullptr ? CallOn(*target, found->second, value) : 0;
        if (received == 0) {
            Log::Warning("[UI] \"" + widget.Path() + "\": no \"" + binding.method + "\" at \"" + binding.target + "\"");
        }
        return received;
    }
    for (SceneObject* at = &widget; at != nullptr; at = at->Parent()) {
        if (const int received = CallOn(*at, found->second, value); received > 0) return received;
    }
    Log::Warning("[UI] \"" + widget.Path() + "\": no component above it has \"" + binding.method + "\"");
    return 0;
}

std::vector<UIHandlers::Binding> UIHandlers::ReadBindings(const nlohmann::json& fields, const char* key) {
    std::vector<Binding> out;
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array()) return out;
    for (const nlohmann::json& entry : *it) {
        Binding b;
        if (entry.is_string()) {
            b.method = entry.get<std::string>();
        } else if (entry.is_object()) {
            b.method = entry.value("method", std::string());
            if (auto t = entry.find("target"); t != entry.end() && t->is_string()) {
                b.target = t->get<std::string>();
                // Set even for an empty target, which then means the widget's own object alone,
                // while a plain method name climbs the tree.
                b.hasTarget = true;
            }
        }
        if (!b.method.empty()) out.push_back(std::move(b));
    }
    return out;
}

}  // namespace engine
