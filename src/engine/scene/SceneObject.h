#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectName.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

// A node of a scene: a name, an active flag (its own, and the effective one through its parents), a render
// layer, a transform, ordered children and components. Scenes own their root objects and each object owns
// its children and components; destruction is deferred to the end of the frame (Destroy).
class SceneObject final : public Object {
public:
    // A new object under parent, or at the root of the active scene. Its behaviours wake at once.
    static SceneObject* Create(std::string name = "SceneObject", SceneObject* parent = nullptr);
    ~SceneObject() override;

    // A top-level object of the loaded scenes by name, or a path from one ("GameCamera/MainCamera").
    static SceneObject* Find(std::string_view nameOrPath);
    // A direct child by name, or a path of names below this object ("Display/Icon"); null when absent.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    // The first descendant with this name, depth-first in child order (this object excluded).
    SceneObject* FindDeep(std::string_view name) const;
    // "Root/Child/Object", as paths are written in data and tests.
    std::string Path() const;

    const std::string& Name() const { return name.str(); }
    // The same name as the draw list keeps it: a pointer to the one shared copy.
    const ObjectName& SharedName() const { return name; }
    void SetName(std::string_view value) {
        if (name != value) name = ObjectName(value);
    }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Turning an object off stops its routines and disables its behaviours and those below it.
    void SetActive(bool active);

    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    const std::string& LayerName() const;
    // Names a layer, adding the name to the layer table when new. False when the table is full.
    bool SetLayer(std::string_view layerName);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    // The layout box of a UI object; null for others.
    RectTransform* GetRectTransform() const { return rectTransform.get(); }
    RectTransform& AddRectTransform();

    SceneObject* Parent() const { return parent; }
    // Moves this object under newParent (null: to the root of its scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are. Refuses a move under itself.
    bool SetParent(SceneObject* newParent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children.size(); }
    SceneObject* Child(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    bool IsChildOf(const SceneObject& ancestor) const;
    Scene* GetScene() const;

    // Adds a component; a behaviour wakes at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first from this object, children in order; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Destroys this object and everything below it at the end of the frame. Until then it reads as before;
    // afterwards every Ref to it or its components is empty. A second call does nothing.
    void Destroy();

    // Visits this object and its descendants depth-first (pre-order); inactive branches only when asked.
    template <class F>
    void ForEachInTree(F&& visit, bool includeInactive = true);

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    explicit SceneObject(std::string name);
    std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    ObjectName name;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    int layer = 0;
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;  // set on roots; children ask their root
    Transform transform{*this};
    std::unique_ptr<RectTransform> rectTransform;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (const auto& child : children) child->CollectInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent) {
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class F>
void SceneObject::ForEachInTree(F&& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy) return;
    visit(*this);
    // By index: a visitor may add children, which are then visited too.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->ForEachInTree(visit, includeInactive);
}

}  // namespace engine

#include "engine/scene/Component.h"
