/*
 * Builds object definitions from JSON. FromJson picks a factory by the document's "$type", then
 * ReadFields fills the new object, turning each shape entry into the matching physics definition.
 * Optional fields fall back to defaults, while malformed vectors and unknown pool types throw.
 * Factories must be registered before the documents that name them are read.
 */
#include "core/ObjectDef.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace {

using json = nlohmann::json;

// A function-local static is built on first use, so registrations that run during static
// initialization find it ready whatever the order of the source files. The transparent comparator
// lets AcceptsType look up a string_view without making a string.
std::map<std::string, ObjectDef::Factory, std::less<>>& Registry() {
    static std::map<std::string, ObjectDef::Factory, std::less<>> registry;
    return registry;
}

physics::Vector2 ToVector(const json& value) {
    // Extra elements are ignored: [1, 2, 3] reads as (1, 2), while [1] throws.
    if (!value.is_array() || value.size() < 2) throw std::runtime_error("a vector must be [x, y]");
    return {value[0].get<float>(), value[1].get<float>()};
}

template <class T>
T Read(const json& object, const char* key, T fallback) {
    // A missing key and an explicit null both give the fallback; a value of the wrong type makes
    // get throw instead.
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<T>();
}

// Enumerations may be written by name or by number.
LevelObject::PoolType ReadPoolType(const json& object) {
    const auto it = object.find("poolType");
    if (it == object.end() || it->is_null()) return LevelObject::PoolType::LEVEL_OBJECT;
    if (it->is_number_integer()) {
        const int value = it->get<int>();
        // The range is checked before the cast, so COUNT itself and negative numbers fall through
        // to the throw below.
        if (value >= 0 && value < static_cast<int>(LevelObject::PoolType::COUNT)) {
            return static_cast<LevelObject::PoolType>(value);
        }
    } else if (it->is_string()) {
        if (auto type = LevelObject::PoolTypeFromName(it->get<std::string>())) return *type;
    }
    // Out-of-range numbers, unknown names and other JSON types, such as 1.5 or true, all end here.
    // Only a missing or null entry gets the default.
    throw std::runtime_error("unknown poolType " + it->dump());
}

physics::ShapeDef::ShapeType ReadShapeKind(const json& shape) {
    using Type = physics::ShapeDef::ShapeType;
    static const std::map<std::string, Type, std::less<>> NAMES = {
        {"POLYGON", Type::POLYGON}, {"EDGE", Type::EDGE}, {"CIRCLE", Type::CIRCLE},
        {"CAPSULE", Type::CAPSULE}, {"BOX", Type::BOX},
    };
    const auto it = shape.find("kind");
    // Unlike a pool type, an absent or unrecognized kind does not stop the load; ReadShapeDef
    // turns UNKNOWN into a plain base definition.
    if (it == shape.end()) return Type::UNKNOWN;
    if (it->is_string()) {
        const auto found = NAMES.find(it->get<std::string>());
        return found != NAMES.end() ? found->second : Type::UNKNOWN;
    }
    if (it->is_number_integer()) {
        const int value = it->get<int>();
        if (value >= 0 && value < static_cast<int>(Type::COUNT)) return static_cast<Type>(value);
    }
    return Type::UNKNOWN;
}

}  // namespace

physics::Vector2 ObjectDef::ReadVector(const json& object, const char* key, physics::Vector2 fallback) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : ToVector(*it);
}

std::shared_ptr<physics::ShapeDef> ObjectDef::ReadShapeDef(const json& shape) {
    using Type = physics::ShapeDef::ShapeType;
    switch (ReadShapeKind(shape)) {
        case Type::POLYGON: {
            auto def = std::make_shared<physics::PolygonDef>();
            if (const auto points = shape.find("points"); points != shape.end()) {
                // Points keep their document order. One malformed point throws and abandons the
                // whole definition.
                for (const json& point : *points) def->points.push_back(ToVector(point));
            }
            def->radius = Read(shape, "radius", 0.0f);
            return def;
        }
        case Type::EDGE: {
            auto def = std::make_shared<physics::EdgeDef>();
            def->p0 = ReadVector(shape, "p0", {});
            def->p1 = ReadVector(shape, "p1", {});
            def->isOneWay = Read(shape, "isOneWay", false);
            return def;
        }
        case Type::CIRCLE: {
            auto def = std::make_shared<physics::CircleDef>();
            def->center = ReadVector(shape, "center", {});
            def->radius = Read(shape, "radius", 0.0f);
            return def;
        }
        case Type::CAPSULE: {
            auto def = std::make_shared<physics::CapsuleDef>();
            def->p0 = ReadVector(shape, "p0", {});
            def->p1 = ReadVector(shape, "p1", {});
            def->radius = Read(shape, "radius", 0.0f);
            return def;
        }
        case Type::BOX: {
            auto def = std::make_shared<physics::BoxDef>();
            def->min = ReadVector(shape, "min", {});
            def->max = ReadVector(shape, "max", {});
            def->radius = Read(shape, "radius", 0.0f);
            return def;
        }
        default:
            // The placeholder keeps one entry in shapes for each entry in the document, so indexes
            // still line up when a kind is unknown.
            return std::make_shared<physics::ShapeDef>();
    }
}

void ObjectDef::ReadFields(const json& document) {
    templatePath = Read<std::string>(document, "templatePath", "");
    // Emptied first, so reading into a used definition replaces its shapes instead of appending to
    // them.
    shapes.clear();
    if (const auto list = document.find("shapes"); list != document.end() && !list->is_null()) {
        for (const json& shape : *list) shapes.push_back(ReadShapeDef(shape));
    }
    minDisplay = ReadVector(document, "minDisplay", {});
    maxDisplay = ReadVector(document, "maxDisplay", {});
    poolType = ReadPoolType(document);
    useCCD = Read(document, "useCCD", false);
    hasEnvMapper = Read(document, "hasEnvMapper", true);
    animationExtraPath = Read<std::string>(document, "animationExtraPath", "");
    properties.clear();
    if (const auto list = document.find("properties"); list != document.end() && !list->is_null()) {
        for (const json& entry : *list) {
            // The key is required, since at throws without it, but a missing or null value becomes
            // an empty string. Entries stay in document order, and repeated keys are all kept.
            properties.push_back({entry.at("key").get<std::string>(), Read<std::string>(entry, "value", "")});
        }
    }
}

bool ObjectDef::AcceptsType(std::string_view typeName) {
    return typeName == TYPE_NAME || Registry().find(typeName) != Registry().end();
}

std::shared_ptr<ObjectDef> ObjectDef::FromJson(const json& document) {
    const std::string typeName = Read<std::string>(document, "$type", std::string(TYPE_NAME));
    std::shared_ptr<ObjectDef> definition;
    // A type name without a factory gives a plain ObjectDef rather than an error. Callers that
    // must tell the difference can ask AcceptsType first.
    if (const auto found = Registry().find(typeName); found != Registry().end()) {
        definition = found->second();
    } else {
        definition = std::make_shared<ObjectDef>();
    }
    definition->ReadFields(document);
    return definition;
}

bool ObjectDef::RegisterType(std::string typeName, Factory factory) {
    // The first registration wins, because emplace leaves an existing entry untouched; the
    // built-in name is refused before the registry is reached. The name is copied into the map,
    // not moved, because the warning still needs it.
    if (typeName == TYPE_NAME || !Registry().emplace(typeName, std::move(factory)).second) {
        engine::Log::Warning("[ObjectDef] Definition type registered twice: " + typeName);
        return false;
    }
    return true;
}
