#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"

namespace physics {
struct CollisionInfo;
}

// A "?" box in the hero's way: deadly to run into unprotected, it opens when shot or struck, or when an
// invincible hero runs through it, and leaves one object drawn from its list where it stood.
class HiddenBox : public LevelObject {
public:
    std::vector<std::string> hiddenObjectNames;

    void Reset() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void SetupBody() override;
    void Unspawn() override;
    void Unbox();

    // The object drawn when the box opened; empty while it is closed.
    const std::string& GetDrawnObjectName() const { return drawnObjectName; }

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    std::string drawnObjectName;
};

class HiddenBoxDef : public ObjectDef {
public:
    std::vector<std::string> hiddenObjectNames;
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(HiddenBoxDef);
