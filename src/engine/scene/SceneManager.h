#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;

// The scenes are built by code: a registered builder makes a scene's objects (and loads whatever data it
// needs). Loads take effect at the next frame boundary, before the frame's input. A scene loaded on its own
// (not additively) brings its companions in additively at the boundary after, so either of two scenes that
// name each other can be started alone.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Instance();

    void RegisterBuilder(std::string name, Builder builder, std::vector<std::string> companions = {});
    bool HasBuilder(std::string_view name) const;

    // Replaces every loaded scene with this one. Null (with a log line) for a scene without a builder.
    std::shared_ptr<AsyncOperation> LoadScene(std::string_view name);
    // Adds a scene beside the loaded ones; a scene already loaded or on its way is not loaded twice.
    std::shared_ptr<AsyncOperation> LoadSceneAdditive(std::string_view name);
    // Destroys a scene's objects at the next boundary.
    std::shared_ptr<AsyncOperation> UnloadScene(std::string_view name);

    Scene* GetScene(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return GetScene(name) != nullptr; }
    std::size_t SceneCount() const { return scenes.size(); }
    Scene* SceneAt(std::size_t index) const { return index < scenes.size() ? scenes[index].get() : nullptr; }
    // Where new root objects go: the scene being built, else the active scene (the first loaded, unless set),
    // else a scene made on the spot for code that runs before any load.
    Scene& TargetScene();
    Scene* ActiveScene() const { return active; }
    bool SetActiveScene(Scene* scene);

    // A new root object in the scene that loads never replace, for managers made on first use that must
    // outlive the scene that asked for them.
    SceneObject* CreatePersistentObject(std::string name);

    // Applies the loads asked for since the last boundary; the frame calls it.
    void ProcessPendingLoads();
    // Drops every scene and request, without callbacks (test reset and shutdown); builders stay.
    void Clear();
    // Forgets the builders too: a test's builders may hold on to that test's state.
    void ClearBuilders() { builders.clear(); }

private:
    friend class Engine;
    struct Entry {
        std::string name;
        Builder builder;
        std::vector<std::string> companions;
    };
    struct Request {
        enum class Kind { SINGLE, ADDITIVE, UNLOAD } kind;
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };
    const Entry* FindBuilder(std::string_view name) const;
    bool IsPending(std::string_view name) const;
    void Build(const Entry& entry, bool single);
    void Unload(std::string_view name);

    std::vector<Entry> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<Request> pending;
    Scene* active = nullptr;
    Scene* building = nullptr;
    Scene* persistent = nullptr;  // never the active scene; a single load leaves it in place
};

}  // namespace engine
