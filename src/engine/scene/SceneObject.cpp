/*
 * Maintains the tree of scene objects. An object is owned by one list, either its parent's
 * children or a scene's roots, and its parent and scene fields must agree with that list; Siblings
 * picks the list from them. Create puts an object into its list and SetParent moves it to another.
 * The effective active state is cached in each object and recomputed downwards after a change, and
 * the engine is told only when it flips for the object that was changed. Waking components and
 * deferred destruction are left to Engine.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Splits "A/B/C" into its first name and the rest.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    const auto slash = path.find('/');
    // An empty rest tells the finders that this was the last name of the path. "A/B/C" gives "A"
    // and "B/C", while "A" gives "A" and nothing.
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

SceneObject::SceneObject(std::string name) : name(name) {}

SceneObject::~SceneObject() {
    // Children first: a child's component may still look at its parent while it goes.
    children.clear();
    // A routine's frame may refer to its behaviour, so it goes first.
    for (const auto& component : components) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) Engine::Instance().ReleaseRoutineFrames(*behaviour);
    }
    components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent != nullptr) {
        raw->parent = parent;
        // A new object's own flag is true, so its effective state is simply that of its parent.
        raw->activeInHierarchy = parent->activeInHierarchy;
        // Made under an object on its way out: it goes with it, and nothing of it runs meanwhile.
        if (parent->IsBeingDestroyed()) raw->beingDestroyed = true;
        parent->children.push_back(std::move(object));
    } else {
        Scene& scene = SceneManager::Instance().TargetScene();
        raw->scene = &scene;
        scene.roots.push_back(std::move(object));
    }
    return raw;
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    const auto [first, rest] = SplitFirst(nameOrPath);
    const SceneManager& scenes = SceneManager::Instance();
    for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
        const Scene& scene = *scenes.SceneAt(s);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            SceneObject* root = scene.Root(r);
            if (root->name != first) continue;
            if (rest.empty()) return root;
            // A failed path does not end the search: with two roots named "UI", the second can
            // still supply "UI/Icon". FindChild does the same among children of equal name.
            if (SceneObject* found = root->FindChild(rest)) return found;
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    const auto [first, rest] = SplitFirst(nameOrPath);
    for (const auto& child : children) {
        if (child->name != first) continue;
        if (rest.empty()) return child.get();
        if (SceneObject* found = child->FindChild(rest)) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::FindDeep(std::string_view wanted) const {
    for (const auto& child : children) {
        if (child->name == wanted) return child.get();
        // A child's whole subtree comes before its next sibling, so a deep match under the first
        // child wins over a second child with that name.
        if (SceneObject* found = child->FindDeep(wanted)) return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    std::string path = name.str();
    for (const SceneObject* o = parent; o != nullptr; o = o->parent) path = o->name.str() + "/" + path;
    return path;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    const bool was = activeInHierarchy;
    RefreshActiveInHierarchy();
    // Under an inactive parent the effective state is false before and after, so only the own flag
    // changes and it takes effect when the parent turns on.
    if (was != activeInHierarchy) Engine::Instance().ActiveChanged(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
    // Must be set before the loop, since each child reads its parent's value.
    activeInHierarchy = activeSelf && (parent == nullptr || parent->activeInHierarchy);
    for (const auto& child : children) child->RefreshActiveInHierarchy();
}

const std::string& SceneObject::LayerName() const { return Layers::LayerToName(layer); }

bool SceneObject::SetLayer(std::string_view layerName) {
    const int index = Layers::Define(layerName);
    // A negative index means no layer could be given, and the object keeps its old one.
    if (index < 0) return false;
    layer = index;
    return true;
}

RectTransform& SceneObject::AddRectTransform() {
    if (!rectTransform) rectTransform = std::make_unique<RectTransform>(*this);
    return *rectTransform;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
    // Depends on the current parent and scene, so SetParent has to fetch the old list before
    // changing either.
    if (parent != nullptr) return parent->children;
    return scene != nullptr ? scene->roots : SceneManager::Instance().TargetScene().roots;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent != nullptr) root = root->parent;
    return root->scene;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent; o != nullptr; o = o->parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

bool SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent && (newParent != nullptr || scene != nullptr)) return true;
    // A move under itself or a descendant would form a ring that no scene owns.
    if (newParent == this || (newParent != nullptr && newParent->IsChildOf(*this))) return false;

    // World values are read while the old parent still applies; after the move they would come out
    // of the new one.
    const Vector3 worldPosition = transform.Position();
    const float worldRotation = transform.Rotation();
    const Vector3 worldScale = transform.LossyScale();
    // A child has no scene pointer of its own and finds it through its root, so this too must come
    // before the move.
    Scene* oldScene = GetScene();

    // Take this object out of its current list.
    std::unique_ptr<SceneObject> self;
    auto& siblings = Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out first, because erasing an entry that still held the object
            // would delete it.
            self = std::move(*it);
            siblings.erase(it);
            break;
        }
    }
    if (!self) return false;

    if (newParent != nullptr) {
        parent = newParent;
        scene = nullptr;
        newParent->children.push_back(std::move(self));
    } else {
        parent = nullptr;
        // An object moved to the top level stays in the scene it came from.
        scene = oldScene != nullptr ? oldScene : &SceneManager::Instance().TargetScene();
        scene->roots.push_back(std::move(self));
    }

    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->transform.LossyScale() : Vector3::One();
        // The local scale is the world scale divided by the new parent's, per axis: world 2 under
        // a parent of 4 gives 0.5. An axis where the parent has 0 keeps the world value to avoid
        // dividing by zero.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                 divide(worldScale.z, parentScale.z)});
    }

    // A move between an active and an inactive parent can flip the effective state without any
    // SetActive call.
    const bool was = activeInHierarchy;
    RefreshActiveInHierarchy();
    if (was != activeInHierarchy) Engine::Instance().ActiveChanged(*this);
    return true;
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int current = SiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(siblings.size()) - 1;
    // Out-of-range requests land at an end, which lets SetAsLastSibling pass INT32_MAX.
    const int target = std::clamp(index, 0, last);
    if (target == current) return;
    auto first = siblings.begin();
    if (target < current) {
        // Moves the object forward and shifts those between by one. In [A, B, C, D], D going from
        // 3 to 1 gives [A, D, B, C].
        std::rotate(first + target, first + current, first + current + 1);
    } else {
        // The opposite direction: A going from 0 to 2 gives [B, C, A, D].
        std::rotate(first + current, first + current + 1, first + target + 1);
    }
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // The owner is set and the component stored before the engine hears of it, because a behaviour
    // may wake during that call and use its object.
    component->owner = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    Engine::Instance().ComponentAdded(*raw);
    return raw;
}

void SceneObject::Destroy() { Engine::Instance().Destroy(this); }

}  // namespace engine
