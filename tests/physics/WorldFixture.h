/*
 * Gives each test its own world and short helpers that fill it. Every body and shape is taken from
 * the world's pools, so tests hold plain pointers and delete nothing. MakeBody leaves the body
 * outside the world; the Add helpers attach a shape first and then add the body.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "physics/World.h"

// Builds bodies in a world the way the level-object framework does: from the pools,
// set up, shapes attached, added.
class WorldFixture : public ::testing::Test {
protected:
    using Vector2 = physics::Vector2;
    using Body = physics::Body;
    using Shape = physics::Shape;

    physics::World world;

    // Mass is ignored for a static body. A dynamic one may be given mass 0, which makes it
    // immovable in contacts.
    Body* MakeBody(bool isStatic, Vector2 position, float mass = 1.0f) {
        Body* body = world.GetBody();
        body->Setup();
        body->Init(position);
        body->SetStatic(isStatic);
        if (!isStatic) body->SetMass(mass);
        return body;
    }
    Body* AddBox(bool isStatic, Vector2 position, Vector2 half, float radius = 0.0f, float mass = 1.0f) {
        Body* body = MakeBody(isStatic, position, mass);
        Shape* shape = world.GetShape();
        shape->SetupBox(-half, half, radius);
        body->AddShape(shape);
        world.AddBody(body);
        return body;
    }
    Body* AddCircle(bool isStatic, Vector2 position, float radius, float mass = 1.0f) {
        Body* body = MakeBody(isStatic, position, mass);
        Shape* shape = world.GetShape();
        shape->SetupCircle({0, 0}, radius);
        body->AddShape(shape);
        world.AddBody(body);
        return body;
    }
    // The body sits at the origin, so p0 and p1 are also world coordinates.
    Body* AddLine(Vector2 p0, Vector2 p1, bool oneWay) {
        Body* body = MakeBody(true, {0, 0});
        Shape* shape = world.GetShape();
        shape->SetupLine(p0, p1, oneWay);
        body->AddShape(shape);
        world.AddBody(body);
        return body;
    }

    // Records every callback a body receives.
    struct Log {
        std::vector<physics::CollisionInfo> hits;
        std::vector<Body*> ends;
    };
    // Both callbacks keep a reference to log, so it must outlive every step or removal that can
    // call them.
    void Listen(Body* body, Log& log) {
        body->SetCollisionNotifyCallback([&log](const physics::CollisionInfo& info) { log.hits.push_back(info); });
        body->SetCollisionEndNotifyCallback([&log](Body* other) { log.ends.push_back(other); });
    }
};
