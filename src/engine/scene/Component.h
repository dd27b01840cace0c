#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;

// A part of a scene object: behaviours (game scripts) and the built-in components (camera, renderers, UI...).
// It belongs to one object for its whole life, can be added at run time and removed on its own.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& Owner() const { return *owner; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Reads the component's own fields from its template entry ({"type": ..., fields...}), before it wakes.
    // Missing fields keep their defaults; a badly typed one is the component's to report.
    virtual void ReadFields(const nlohmann::json& fields);

    // Removed at the end of the frame, like an object.
    void Destroy();

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;
    // The enabled flag changed (Behaviour turns this into OnEnable/OnDisable).
    virtual void OnEnabledFlagChanged();
    // A plain component (not a behaviour: those have OnEnable and OnDisable) became active and enabled, or
    // stopped being so: its arrival on an active object, activation of its object, its enabled flag, and its
    // destruction at the end of the frame. Built-in components keep their own lists with it (the renderers
    // to draw), instead of searching the scene every frame. A component deleted without callbacks (a test
    // reset) is not told: its destructor must leave such lists itself.
    virtual void OnLiveChanged(bool live) { (void)live; }
    bool IsLive() const { return live; }

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner = nullptr;
    bool enabled = true;
    bool live = false;  // OnLiveChanged(true) told and not taken back
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return owner->GetComponent<T>();
}
