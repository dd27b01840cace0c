#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "core/ObjectDef.h"

namespace gromble::test {

// A hero of the tests' own: a box body on the ground, run speed 20, one air jump.
inline std::shared_ptr<ObjectDef> HeroDefinition() {
    // Box feet last, as the heroes have them.
    const nlohmann::json document = {
        {"$type", "PlayerDef"},
        {"templatePath", "TestHero"},
        {"shapes", {{{"kind", "BOX"}, {"min", {-0.4, 0.0}}, {"max", {0.4, 1.8}}, {"radius", 0}}}},
        {"minDisplay", {-0.4, 0.0}},
        {"maxDisplay", {0.4, 1.8}},
        {"poolType", "COMMANDO"},
        {"hasEnvMapper", false},
        {"properties",
         {{{"key", "Speed"}, {"value", "20"}},
          {{"key", "JumpHeight"}, {"value", "4"}},
          {{"key", "AirJumpCount"}, {"value", "1"}},
          {{"key", "AirJumpHeight"}, {"value", "3"}},
          {{"key", "DashDistance"}, {"value", "30"}},
          {{"key", "DashSpeed"}, {"value", "40"}},
          {{"key", "JumpDownSpeed"}, {"value", "25"}},
          {{"key", "ShieldColor"}, {"value", "255,0,0"}},
          {{"key", "ShieldColor2"}, {"value", "0,0,255"}}}}};
    return ObjectDef::FromJson(document);
}

}  // namespace gromble::test
