#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;
class SceneObject;

// Fields of a behaviour that clip curves may drive, named "<Component>.<field>" in the clip data
// ("HitBoxHolder.min.x"). A behaviour type registers each such field once, at start-up, in its header:
//     REGISTER_ANIMATED_FLOAT(HitBoxHolder, "min.x", [](HitBoxHolder& h, float v) { h.min.x = v; });
//     REGISTER_ANIMATED_BOOL(HitBoxHolder, "isEnabled", [](HitBoxHolder& h, bool v) { h.isEnabled = v; });
// A bool takes a key of 0.5 or more as true and, like the object's active flag, steps between keys.
class AnimatedFields {
public:
    enum class Kind { FLOAT, BOOL };
    // Sets the field when the component is of the registered type; false when it is not.
    using Setter = std::function<bool(Component&, float)>;

    static int Register(std::string property, Kind kind, Setter setter);
    // The id of a registered "<Component>.<field>", or -1.
    static int Find(std::string_view property);
    static Kind KindOf(int id);
    static const std::string& NameOf(int id);
    // Sets the field on every component of the node that registered it; how many took it.
    static int Apply(int id, SceneObject& node, float value);

    template <class T>
    static int RegisterFloat(std::string_view component, std::string_view field, std::function<void(T&, float)> set) {
        return RegisterTyped<T, float>(component, field, Kind::FLOAT, std::move(set));
    }
    template <class T>
    static int RegisterBool(std::string_view component, std::string_view field, std::function<void(T&, bool)> set) {
        return RegisterTyped<T, bool>(component, field, Kind::BOOL, std::move(set));
    }

private:
    template <class T, class V>
    static int RegisterTyped(std::string_view component, std::string_view field, Kind kind, std::function<void(T&, V)> set) {
        return Register(std::string(component) + "." + std::string(field), kind,
                        [set = std::move(set)](Component& target, float value) {
                            T* typed = dynamic_cast<T*>(&target);
                            if (typed == nullptr) return false;
                            if constexpr (std::is_same_v<V, bool>) {
                                set(*typed, value >= 0.5f);
                            } else {
                                set(*typed, value);
                            }
                            return true;
                        });
    }
};

}  // namespace engine

#define GROMBLE_ANIM_FIELD_CONCAT2(a, b) a##b
#define GROMBLE_ANIM_FIELD_CONCAT(a, b) GROMBLE_ANIM_FIELD_CONCAT2(a, b)
// In the header of the behaviour, after the class: clip data names the field, not the file that holds it.
#define REGISTER_ANIMATED_FLOAT(Type, field, ...)                                                     \
    [[maybe_unused]] inline const int GROMBLE_ANIM_FIELD_CONCAT(gromble_animated_##Type##_, __LINE__) = \
        ::engine::AnimatedFields::RegisterFloat<Type>(#Type, field, __VA_ARGS__)
#define REGISTER_ANIMATED_BOOL(Type, field, ...)                                                      \
    [[maybe_unused]] inline const int GROMBLE_ANIM_FIELD_CONCAT(gromble_animated_##Type##_, __LINE__) = \
        ::engine::AnimatedFields::RegisterBool<Type>(#Type, field, __VA_ARGS__)
