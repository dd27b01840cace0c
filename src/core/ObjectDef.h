#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelObject.h"
#include "physics/ShapeDef.h"
#include "physics/Vector2.h"

// One named property of a definition; keys are unique within a definition.
struct EntryDef {
    std::string key;
    std::string value;
};

// The definition asset of a level-object kind ("LevelObjects/<name>"). Kinds with values of their own extend it
// as <Kind>Def, register their "$type" with REGISTER_OBJECT_DEF, and read their fields after the base ones, so
// loading any definition as an ObjectDef gives the kind's own class.
class ObjectDef {
public:
    static constexpr std::string_view TYPE_NAME = "ObjectDef";
    using Factory = std::function<std::shared_ptr<ObjectDef>()>;
    using ShapeDefs = std::vector<std::shared_ptr<physics::ShapeDef>>;

    virtual ~ObjectDef() = default;

    std::string templatePath;
    ShapeDefs shapes;
    physics::Vector2 minDisplay;
    physics::Vector2 maxDisplay;
    LevelObject::PoolType poolType = LevelObject::PoolType::LEVEL_OBJECT;
    bool useCCD = false;
    bool hasEnvMapper = true;
    std::string animationExtraPath;
    std::vector<EntryDef> properties;

    // The base fields; a subclass reads its own after calling this. Missing members keep their defaults, a
    // member of the wrong kind throws (the resource store then reports the asset and reads it as missing).
    virtual void ReadFields(const nlohmann::json& document);

    // The resource store's entry points: the class is chosen by "$type".
    static bool AcceptsType(std::string_view typeName);
    static std::shared_ptr<ObjectDef> FromJson(const nlohmann::json& document);

    // One shape definition as written in data: {"kind": "BOX", ...}. A kind nobody knows gives a plain
    // ShapeDef, which yields no shape.
    static std::shared_ptr<physics::ShapeDef> ReadShapeDef(const nlohmann::json& shape);
    // [x, y] (a third component is ignored); the fallback when the member is absent.
    static physics::Vector2 ReadVector(const nlohmann::json& object, const char* key, physics::Vector2 fallback);

    // False when the name is taken; the first registration stays.
    static bool RegisterType(std::string typeName, Factory factory);
};

// Put it in the kind's header, after the class, so the registration travels with the type.
#define REGISTER_OBJECT_DEF(Type)                                          \
    [[maybe_unused]] inline const bool gromble_object_def_##Type =         \
        ::ObjectDef::RegisterType(#Type, [] { return std::make_shared<Type>(); })
