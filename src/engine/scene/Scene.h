#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A loaded scene: a name and its root objects, in the order they were made.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    std::size_t RootCount() const { return roots.size(); }
    SceneObject* Root(std::size_t index) const { return index < roots.size() ? roots[index].get() : nullptr; }
    // The first root object with this name.
    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace engine
