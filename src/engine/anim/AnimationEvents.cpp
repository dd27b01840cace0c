/*
 * Keeps one table from method name to handlers and offers a fired clip event to the components of
 * the animator's object.
 */
#include "engine/anim/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Built on first use, because REGISTER_ANIMATION_EVENT registers during static initialisation, in
// no fixed order between source files.
std::map<std::string, std::vector<AnimationEvents::Handler>, std::less<>>& Handlers() {
    static std::map<std::string, std::vector<AnimationEvents::Handler>, std::less<>> handlers;
    return handlers;
}

}  // namespace

void AnimationEvents::Register(std::string functionName, Handler handler) {
    Handlers()[std::move(functionName)].push_back(std::move(handler));
}

int AnimationEvents::Dispatch(Component& animator, const AnimationEvent& event) {
    auto found = Handlers().find(event.functionName);
    if (found == Handlers().end()) return 0;
    int received = 0;
    SceneObject& object = animator.Owner();
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (component->IsBeingDestroyed()) continue;
        // Types can share a method name, and a handler returns false for a component of another
        // type. Stopping at the first acceptance calls a component once, even if handlers for its
        // class and its base both match.
        for (const Handler& handler : found->second) {
            if (handler(*component, event)) {
                ++received;
                break;
            }
        }
    }
    return received;
}

}  // namespace engine
