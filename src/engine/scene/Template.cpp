/*
 * Reads JSON into a tree of plain nodes and builds scene objects from such a tree. ReadNode checks
 * the structure once, and Instantiate can then build the same template many times, since Build
 * leaves the nodes unchanged. Structural errors throw during reading, before any object exists.
 * Component entries stay as raw JSON until Build hands them to the component, so bad fields are
 * logged there and the rest of the tree is still built.
 */
#include "engine/scene/Template.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

using nlohmann::json;

// A number as a float; one beyond a float's range (1e300) is bad data, not a silent infinity or worse.
float ReadFloat(const json& value, const char* key) {
    const double number = value.get<double>();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        throw std::runtime_error(std::string("\"") + key + "\" holds " + value.dump() + ", beyond a float");
    }
    return static_cast<float>(number);
}

// [x, y] or [x, y, z]; a missing member keeps the default.
Vector3 ReadVector3(const json& object, const char* key, Vector3 fallback) {
    // Null counts as missing. With two numbers, z comes from the fallback: a scale of [2, 2] keeps
    // z at 1. Numbers after the third are ignored.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    const json& v = *it;
    if (!v.is_array() || v.size() < 2) throw std::runtime_error(std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
    return {ReadFloat(v.at(0), key), ReadFloat(v.at(1), key), v.size() > 2 ? ReadFloat(v.at(2), key) : fallback.z};
}

Vector2 ReadVector2(const json& object, const char* key, Vector2 fallback) {
    // Borrows the three-number reader, so a third number is accepted and dropped.
    const Vector3 v = ReadVector3(object, key, Vector3(fallback, 0.0f));
    return v.XY();
}

template <class T>
T ReadValue(const json& object, const char* key, T fallback) {
    // Missing and null both give the fallback, but a value of the wrong type throws from get.
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<T>();
}

// Deeper trees than any scene needs: reading and building recurse per level, so a runaway nesting in the data
// would overflow the stack instead of being reported.
constexpr int MAX_NESTING = 64;

Template::Node ReadNode(const json& data, int depth = 1) {
    if (!data.is_object()) throw std::runtime_error("a template node must be an object");
    // The root is level 1, so level 64 is still read and level 65 throws.
    if (depth > MAX_NESTING) {
        throw std::runtime_error("nodes nested deeper than " + std::to_string(MAX_NESTING) + " levels");
    }
    Template::Node node;
    node.name = ReadValue<std::string>(data, "name", node.name);
    node.active = ReadValue<bool>(data, "active", true);
    node.position = ReadVector3(data, "position", {});
    if (auto it = data.find("rotation"); it != data.end() && !it->is_null()) node.rotation = ReadFloat(*it, "rotation");
    node.scale = ReadVector3(data, "scale", Vector3::One());
    if (auto it = data.find("layer"); it != data.end() && !it->is_null()) {
        // The data may give a layer as an index or a name. The node keeps both as text, so 3
        // becomes "3" and ApplyLayer turns it back; any other type throws.
        node.layer = it->is_number_integer() ? std::to_string(it->get<std::int64_t>()) : it->get<std::string>();
    }
    // Without a rect object the box stays empty, and Build then adds no RectTransform.
    if (auto it = data.find("rect"); it != data.end() && it->is_object()) {
        Template::Box box;
        box.anchorMin = ReadVector2(*it, "anchorMin", box.anchorMin);
        box.anchorMax = ReadVector2(*it, "anchorMax", box.anchorMax);
        box.anchoredPosition = ReadVector2(*it, "anchoredPosition", box.anchoredPosition);
        box.sizeDelta = ReadVector2(*it, "size", box.sizeDelta);
        box.pivot = ReadVector2(*it, "pivot", box.pivot);
        node.box = box;
    }
    if (auto it = data.find("components"); it != data.end() && !it->is_null()) {
        // get_ref throws unless the value is an array. Looping over the JSON value directly would
        // also accept an object or a single number.
        for (const json& c : it->get_ref<const json::array_t&>()) node.components.push_back(c);
    }
    if (auto it = data.find("children"); it != data.end() && !it->is_null()) {
        for (const json& c : it->get_ref<const json::array_t&>()) node.children.push_back(ReadNode(c, depth + 1));
    }
    return node;
}

void ApplyLayer(SceneObject& object, const std::string& layer) {
    if (layer.empty()) return;
    // A number names the index itself; anything else is a layer name.
    if (layer.find_first_not_of("0123456789") == std::string::npos && layer.size() < 3) {
        // At most two digits reach this, so stoi cannot overflow. "12" sets index 12, while "120"
        // and "-1" are treated as names.
        object.SetLayer(std::stoi(layer));
    } else if (!object.SetLayer(std::string_view(layer))) {
        Log::Warning("[Template] No room for render layer \"" + layer + "\" on \"" + object.Path() + "\"");
    }
}

SceneObject* Build(const Template::Node& node, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(node.name, parent);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    ApplyLayer(*object, node.layer);
    if (node.box) {
        RectTransform& box = object->AddRectTransform();
        box.anchorMin = node.box->anchorMin;
        box.anchorMax = node.box->anchorMax;
        box.anchoredPosition = node.box->anchoredPosition;
        box.sizeDelta = node.box->sizeDelta;
        box.pivot = node.box->pivot;
    }
    // Set before components and children are added, so both meet the final state: a child made
    // under an inactive node starts inactive.
    object->SetActive(node.active);

    for (const json& entry : node.components) {
        // The checks run in this order because reading a missing key from a const JSON object is
        // not allowed. A malformed entry ends up with an empty type instead of throwing.
        const std::string type = entry.is_object() && entry.contains("type") && entry["type"].is_string()
                                     ? entry["type"].get<std::string>()
                                     : std::string();
        std::unique_ptr<Component> component = ComponentRegistry::Instance().Create(type);
        if (!component) {
            Log::Warning("[Template] Unknown component type \"" + type + "\" on \"" + object->Path() + "\", skipped");
            continue;
        }
        // Attached before its fields are read, so ReadFields can already reach the owning object.
        Component* attached = object->AddComponent(std::move(component));
        // Anything but true or false is ignored and the component keeps its own setting.
        if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) attached->SetEnabled(it->get<bool>());
        try {
            // Caught for each component on its own, so one bad entry does not cost the object its
            // other components.
            attached->ReadFields(entry);
        } catch (const std::exception& e) {
            // The component keeps the defaults of the fields it could not read.
            Log::Error("[Template] Bad fields for \"" + type + "\" on \"" + object->Path() + "\": " + e.what());
        }
    }
    // One call per level: ReadNode has limited the depth of trees from JSON, while FromNode
    // applies no limit.
    for (const Template::Node& child : node.children) Build(child, object);
    return object;
}

}  // namespace

std::shared_ptr<Template> Template::FromJson(const nlohmann::json& document) {
    auto made = std::make_shared<Template>();
    const auto it = document.find("root");
    // Without a "root" the template holds a default node. A bad node throws out of here, so the
    // caller gets no half-read template.
    if (it != document.end()) made->root = ReadNode(*it);
    return made;
}

std::shared_ptr<Template> Template::FromNode(Node root) {
    auto made = std::make_shared<Template>();
    made->root = std::move(root);
    return made;
}

SceneObject* Template::Instantiate(SceneObject* parent) const {
    Engine& engine = Engine::Instance();
    // Held back until the whole tree stands, so that lifecycle work resumes with components,
    // fields and children in place rather than on a partly built object.
    engine.SuspendLifecycle();
    SceneObject* made = Build(root, parent);
    engine.ResumeLifecycle(*made);
    return made;
}

SceneObject* Template::Instantiate(std::string_view path, SceneObject* parent) {
    std::shared_ptr<Template> found = Resources::Load<Template>(path);
    if (!found) {
        // A failed load is reported and gives null, so callers must check the result before using
        // it.
        Log::Warning("[Template] No template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return found->Instantiate(parent);
}

}  // namespace engine
