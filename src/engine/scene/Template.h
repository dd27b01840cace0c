#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

// An object tree described in data ({"$type": "Template", "root": {...}}): names, active flags, transforms,
// render layers, UI boxes, components by type name with their fields, and children. Instantiate makes a deep
// copy; behaviours wake only once the whole copy exists, so an Awake can find the object's children.
class Template {
public:
    static constexpr std::string_view TYPE_NAME = "Template";

    struct Box {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 anchoredPosition;
        Vector2 sizeDelta{100.0f, 100.0f};
        Vector2 pivot{0.5f, 0.5f};
    };

    struct Node {
        std::string name = "SceneObject";
        bool active = true;
        Vector3 position;
        float rotation = 0.0f;
        Vector3 scale = Vector3::One();
        std::string layer;  // empty: the default layer
        std::optional<Box> box;
        std::vector<nlohmann::json> components;  // each {"type": name, field: value...}
        std::vector<Node> children;
    };

    // Members missing from the data take their defaults; a member of the wrong kind throws
    // (the resource loader reports it with the file's name and gives none).
    static std::shared_ptr<Template> FromJson(const nlohmann::json& document);
    static std::shared_ptr<Template> FromNode(Node root);

    const Node& Root() const { return root; }

    // A copy of the tree at the root of the active scene, or under parent (its local transform kept). The
    // template's active flags are kept. A component type nobody registered is logged and skipped.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;
    // The template at a resource path, instantiated; null (with a log line) when there is none.
    static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);

private:
    Node root;
};

}  // namespace engine
