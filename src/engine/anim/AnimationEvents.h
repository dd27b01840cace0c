#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Component;

// Clip events call methods by name, as the clip data writes them. A component type makes a method callable
// this way once, at start-up:
//     REGISTER_ANIMATION_EVENT(LevelObjectUnspawner, Unspawn);   // void Unspawn() or void Unspawn(const AnimationEvent&)
// When an event fires, every component of the animator's object that has a method of that name is called.
class AnimationEvents {
public:
    // Calls the method when the component is of the handler's type; false when it is not.
    using Handler = std::function<bool(Component&, const AnimationEvent&)>;

    static void Register(std::string functionName, Handler handler);
    // How many components received it.
    static int Dispatch(Component& animator, const AnimationEvent& event);

    template <class T, class Method>
    static bool RegisterMethod(std::string functionName, Method method) {
        Register(std::move(functionName), [method](Component& component, const AnimationEvent& event) {
            T* typed = dynamic_cast<T*>(&component);
            if (typed == nullptr) return false;
            if constexpr (std::is_invocable_v<Method, T&, const AnimationEvent&>) {
                std::invoke(method, *typed, event);
            } else if constexpr (std::is_invocable_v<Method, T&, const std::string&>) {
                std::invoke(method, *typed, event.stringParameter);
            } else {
                std::invoke(method, *typed);
            }
            return true;
        });
        return true;
    }
};

}  // namespace engine

#define GROMBLE_ANIM_EVENT_CONCAT2(a, b) a##b
#define GROMBLE_ANIM_EVENT_CONCAT(a, b) GROMBLE_ANIM_EVENT_CONCAT2(a, b)
#define REGISTER_ANIMATION_EVENT(Type, Method)                                                  \
    static const bool GROMBLE_ANIM_EVENT_CONCAT(animationEvent_##Type##_##Method##_, __LINE__) = \
        ::engine::AnimationEvents::RegisterMethod<Type>(#Method, &Type::Method)
