#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace detail {
// A type's full name as the game writes it: namespaces joined by ".", as in "Singleton.SkerraAppPravo".
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Built anew rather than replaced in place: GCC 12 warns falsely (-Wrestrict) on the in-place replace.
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}
}  // namespace detail

// The one instance of a behaviour that must exist exactly once: the one found in the loaded scenes, or a new
// object made for it that survives scene loads.
template <typename T>
class SceneSingleton : public engine::Behaviour {
public:
    static T& Instance() {
        // The instance being made wakes inside the making, and its Awake may ask for itself: on this thread the
        // answer is that instance, not a wait for a lock this thread holds.
        if (T* making = _making) return *making;
        // Handlers of the online library may ask from their own threads.
        std::lock_guard<std::mutex> guard(_lock);
        if (T* live = _instance.Get()) return *live;

        auto found = engine::Engine::Instance().template FindObjectsOfType<T>(true);
        if (found.size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
            _instance = found.front();
            return *found.front();
        }
        if (found.empty()) {
            auto* holder = engine::SceneManager::Instance().CreatePersistentObject("Singleton." +
                                                                                  detail::FullTypeName(typeid(T)));
            T* made = new T();
            struct Making {
                explicit Making(T* instance) { _making = instance; }
                ~Making() { _making = nullptr; }
            } making(made);
            holder->AddComponent(std::unique_ptr<engine::Component>(made));
            _instance = made;
            return *made;
        }
        _instance = found.front();
        engine::Log::Info("[Singleton] Using instance already created: " + found.front()->Owner().Name());
        return *found.front();
    }

    static bool HasInstance() {
        if (_making) return true;
        std::lock_guard<std::mutex> guard(_lock);
        return static_cast<bool>(_instance);
    }

protected:
    SceneSingleton() = default;

private:
    inline static engine::Ref<T> _instance;
    inline static std::mutex _lock;
    // The instance this thread is making, while its Awake runs.
    inline static thread_local T* _making = nullptr;
};
