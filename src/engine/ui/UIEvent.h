#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Component;
class SceneObject;

// The value a widget event carries to a handler named in data: none for a click, the new state of a
// toggle, the value of a slider, the text of an input field, the position of a scroll view.
using UIEventValue = std::variant<std::monostate, bool, float, std::string, Vector2>;

// Handlers that templates bind to widget events by method name, as menus are authored:
//     REGISTER_UI_HANDLER(MenuPause, OnResumeButtonClick);   // void(), void(bool), void(float),
//                                                            // void(const std::string&) or void(Vector2)
// A template entry {"method": "OnResumeButtonClick", "target": "../.."} calls that method on the components
// of the target object (a path from the widget's object; ".." goes up). Without a target, the widget's
// object and then its parents are tried and the nearest one that has such a component receives it.
class UIHandlers {
public:
    using Handler = std::function<bool(Component&, const UIEventValue&)>;

    struct Binding {
        std::string method;
        std::string target;  // empty: the nearest object up the tree that answers the method
        bool hasTarget = false;
    };

    static void Register(std::string method, Handler handler);
    // How many components received the call.
    static int Call(SceneObject& widget, const Binding& binding, const UIEventValue& value);
    // An event's bindings in template data: an array of {"method", "target"} or of method names.
    static std::vector<Binding> ReadBindings(const nlohmann::json& fields, const char* key);
    // The object a path from `from` names: "" is `from`, ".." its parent, "A/B" children by name.
    static SceneObject* Resolve(SceneObject& from, std::string_view path);

    template <class T, class Method>
    static bool RegisterMethod(std::string method, Method fn) {
        Register(std::move(method), [fn](Component& component, const UIEventValue& value) {
            T* typed = dynamic_cast<T*>(&component);
            if (typed == nullptr) return false;
            // By the method's own parameter type: a float method must not be taken for a bool one.
            using Arg = typename MethodArgument<Method>::type;
            if constexpr (std::is_void_v<Arg>) {
                std::invoke(fn, *typed);
            } else {
                const Arg* given = std::get_if<Arg>(&value);
                std::invoke(fn, *typed, given != nullptr ? *given : Arg{});
            }
            return true;
        });
        return true;
    }

private:
    template <class M>
    struct MethodArgument;
    template <class C, class R>
    struct MethodArgument<R (C::*)()> {
        using type = void;
    };
    template <class C, class R, class A>
    struct MethodArgument<R (C::*)(A)> {
        using type = std::decay_t<A>;
    };
};

// One event of a widget: listeners added by code, then the handlers its template binds, in that order.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size() + bindings.size(); }
    void SetBindings(std::vector<UIHandlers::Binding> value) { bindings = std::move(value); }
    const std::vector<UIHandlers::Binding>& Bindings() const { return bindings; }

    void Invoke(SceneObject& widget, Args... args) {
        // A copy: a listener may add or remove listeners (a menu closing itself from its own button).
        const std::vector<Listener> calling = listeners;
        for (const Listener& l : calling) l(args...);
        if (bindings.empty()) return;
        const UIEventValue value = ToValue(args...);
        for (const UIHandlers::Binding& b : bindings) UIHandlers::Call(widget, b, value);
    }

private:
    static UIEventValue ToValue() { return std::monostate{}; }
    template <class T>
    static UIEventValue ToValue(const T& v) {
        // Named exactly: a float would otherwise convert to the bool alternative.
        return UIEventValue(std::in_place_type<std::decay_t<T>>, v);
    }

    std::vector<Listener> listeners;
    std::vector<UIHandlers::Binding> bindings;
};

}  // namespace engine

#define GROMBLE_UI_HANDLER_CONCAT2(a, b) a##b
#define GROMBLE_UI_HANDLER_CONCAT(a, b) GROMBLE_UI_HANDLER_CONCAT2(a, b)
#define REGISTER_UI_HANDLER(Type, Method)                                                  \
    static const bool GROMBLE_UI_HANDLER_CONCAT(uiHandler_##Type##_##Method##_, __LINE__) = \
        ::engine::UIHandlers::RegisterMethod<Type>(#Method, &Type::Method)
