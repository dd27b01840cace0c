/*
 * Queues scene loads and unloads and carries them out together when ProcessPendingLoads runs, so a
 * request never changes the scenes in the middle of the code that made it. Each queued request
 * shares its operation with the caller and completes it once handled. While a builder runs,
 * building points at its scene, and TargetScene sends new root objects there instead of to the
 * active scene. scenes owns the scenes; active, building and persistent only point into it, so
 * they must be kept in step when a scene is erased.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/scene/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

SceneManager& SceneManager::Instance() {
    // Never torn down, like the engine that owns the objects it holds.
    static SceneManager* manager = new SceneManager;
    return *manager;
}

void SceneManager::RegisterBuilder(std::string name, Builder builder, std::vector<std::string> companions) {
    for (auto& entry : builders) {
        if (entry.name == name) {
            // Registering a name again replaces its builder and companions in place, so a name has
            // at most one entry.
            entry.builder = std::move(builder);
            entry.companions = std::move(companions);
            return;
        }
    }
    builders.push_back(Entry{std::move(name), std::move(builder), std::move(companions)});
}

bool SceneManager::HasBuilder(std::string_view name) const { return FindBuilder(name) != nullptr; }

const SceneManager::Entry* SceneManager::FindBuilder(std::string_view name) const {
    for (const auto& entry : builders) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

bool SceneManager::IsPending(std::string_view name) const {
    return std::any_of(pending.begin(), pending.end(),
                       [&](const Request& r) { return r.name == name && r.kind != Request::Kind::UNLOAD; });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name) {
    if (FindBuilder(name) == nullptr) {
        Log::Error("[SceneManager] No scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // Queued even when the scene is already loaded, so asking for the current scene rebuilds it
    // from scratch.
    pending.push_back(Request{Request::Kind::SINGLE, std::string(name), operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAdditive(std::string_view name) {
    if (FindBuilder(name) == nullptr) {
        Log::Error("[SceneManager] No scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    for (const auto& r : pending) {
        // A single load of the same name counts too: both callers then share one operation and one
        // build.
        if (r.name == name && r.kind != Request::Kind::UNLOAD) return r.operation;
    }
    auto operation = std::make_shared<AsyncOperation>();
    if (IsLoaded(name)) {
        operation->Complete();
        return operation;
    }
    pending.push_back(Request{Request::Kind::ADDITIVE, std::string(name), operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    // The name is not checked: Unload ignores one that is not loaded, and the operation completes
    // all the same.
    pending.push_back(Request{Request::Kind::UNLOAD, std::string(name), operation});
    return operation;
}

Scene* SceneManager::GetScene(std::string_view name) const {
    for (const auto& scene : scenes) {
        if (scene->Name() == name) return scene.get();
    }
    return nullptr;
}

Scene& SceneManager::TargetScene() {
    if (building != nullptr) return *building;
    if (active != nullptr) return *active;
    // The new scene becomes active, so later root objects join it instead of each making another
    // scene.
    scenes.push_back(std::make_unique<Scene>("Untitled"));
    active = scenes.back().get();
    return *active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (const auto& s : scenes) {
        // Only a scene held in scenes is accepted, so null and pointers to unloaded scenes are
        // refused.
        if (s.get() == scene) {
            active = scene;
            return true;
        }
    }
    return false;
}

void SceneManager::ProcessPendingLoads() {
    if (pending.empty()) return;
    // Loads asked for while these build (a scene bringing its companion) wait for the next boundary.
    std::vector<Request> batch;
    batch.swap(pending);
    for (auto& request : batch) {
        switch (request.kind) {
            case Request::Kind::SINGLE: {
                // Unloads until nothing or only the persistent scene is left. With [Persistent, A,
                // B] the front is skipped, so index 1 goes twice, first A and then B, and the loop
                // stops at size 1.
                while (!scenes.empty() && !(scenes.size() == 1 && scenes.front().get() == persistent)) {
                    Unload((scenes.front().get() == persistent ? scenes[1] : scenes.front())->Name());
                }
                if (const Entry* entry = FindBuilder(request.name)) Build(*entry, true);
                break;
            }
            case Request::Kind::ADDITIVE: {
                // Checked again because a request made while a batch runs cannot see entries still
                // waiting in that batch, and the same scene could otherwise be built twice.
                if (const Entry* entry = FindBuilder(request.name); entry != nullptr && !IsLoaded(request.name)) {
                    Build(*entry, false);
                }
                break;
            }
            case Request::Kind::UNLOAD: Unload(request.name); break;
        }
        request.operation->Complete();
    }
}

void SceneManager::Build(const Entry& entry, bool single) {
    scenes.push_back(std::make_unique<Scene>(entry.name));
    Scene* scene = scenes.back().get();
    // Set before the builder runs, so code in the builder already sees the new scene as active
    // after a single load.
    if (active == nullptr || single) active = scene;
    Scene* previous = building;
    building = scene;
    if (entry.builder) {
        try {
            // If this throws, the scene stays loaded with the objects made so far.
            entry.builder(*scene);
        } catch (const std::exception& e) {
            Log::Error("[SceneManager] Building \"" + entry.name + "\" failed: " + e.what());
        }
    }
    building = previous;
    Log::Info("[SceneManager] Loaded \"" + entry.name + "\"");
    if (single) {
        // Additive builds queue no companions. If A and B name each other, loading A queues B, and
        // building B queues nothing, so the chain ends there.
        for (const auto& companion : entry.companions) LoadSceneAdditive(companion);
    }
}

void SceneManager::Unload(std::string_view name) {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s->Name() == name; });
    if (it == scenes.end()) return;
    Scene* scene = it->get();
    Engine& engine = Engine::Instance();
    // Each root goes with its callbacks; OnDestroy may destroy more roots, so always take the first left.
    while (!scene->roots.empty()) {
        SceneObject* root = scene->roots.front().get();
        engine.Destroy(root);
        // The loop ends only because this takes the root out of the scene's roots.
        engine.DestroyObjectNow(*root);
    }
    // Found again by pointer, because callbacks run above may have added scenes and made the
    // earlier iterator invalid.
    it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; });
    scenes.erase(it);
    if (persistent == scene) persistent = nullptr;
    if (active == scene) {
        auto next = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() != persistent; });
        active = next == scenes.end() ? nullptr : next->get();
    }
}

SceneObject* SceneManager::CreatePersistentObject(std::string name) {
    if (persistent == nullptr) {
        scenes.push_back(std::make_unique<Scene>("Persistent"));
        persistent = scenes.back().get();
    }
    Scene* previous = building;
    // Create asks TargetScene where to put a root, so this sends the object to the persistent
    // scene even during another scene's build. The earlier value is put back afterwards.
    building = persistent;
    SceneObject* made = SceneObject::Create(std::move(name));
    building = previous;
    return made;
}

void SceneManager::Clear() {
    // Dropped requests do not complete their operations.
    pending.clear();
    building = nullptr;
    persistent = nullptr;
    active = nullptr;
    scenes.clear();
}

}  // namespace engine
