#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace physics {
class Body;
}

// A short stretch of level under the hero's start, laid when the first hero comes into play (so that a scene
// built for other work keeps its world empty), until hand-made sections lay the level: solid ground with a hole in it, and a one-way platform above the ground. Each piece is
// a static body of the level's ground and is drawn with the jungle's ground and platform pictures.
class StandInGround : public engine::Behaviour {
public:
    // A solid run of ground from x0 to x1 with its top at y, or a one-way platform line at y.
    struct Piece {
        float x0 = 0.0f;
        float x1 = 0.0f;
        float y = 0.0f;
    };

    // Fields: "ground" and "platforms", lists of [x0, x1, y].
    void ReadFields(const nlohmann::json& fields) override;
    void Update() override;
    void OnDestroy() override;

    const std::vector<Piece>& Ground() const { return ground; }
    const std::vector<Piece>& Platforms() const { return platforms; }

private:
    void Lay(const Piece& piece, bool oneWay);

    std::vector<Piece> ground;
    std::vector<Piece> platforms;
    std::vector<physics::Body*> bodies;
    bool laid = false;
};

REGISTER_COMPONENT(StandInGround);
