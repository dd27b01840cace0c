#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFixture.h"
#include "core/LevelObject.h"
#include "core/LevelObjectHost.h"
#include "core/ObjectDef.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "physics/World.h"

namespace gromble::test {

// The run as a level object sees it: a real physics world, a screen edge the test moves, and arrows hung on a
// stand-in for the camera's right bound.
class WorldHost : public LevelObjectHost {
public:
    physics::Body* GetBody() override { return world.GetBody(); }
    physics::Shape* GetShape() override {
        ++shapesTaken;
        return world.GetShape();
    }
    void ReturnShape(physics::Shape* shape) override {
        ++shapesReturned;
        world.ReturnShape(shape);
    }
    void ReturnBody(physics::Body* body) override { world.ReturnBody(body); }
    void AddBody(physics::Body* body) override { world.AddBody(body); }
    void RemoveBody(physics::Body* body) override { world.RemoveBody(body); }
    float GetScreenRight() const override { return screenRight; }
    engine::Transform* AddCameraRightBoundArrow(std::string_view templateName) override {
        ++arrowsMade;
        return &engine::SceneObject::Create(std::string(templateName), rightBound)->GetTransform();
    }

    physics::World world;
    float screenRight = 0.0f;
    engine::SceneObject* rightBound = nullptr;
    int shapesTaken = 0;
    int shapesReturned = 0;
    int arrowsMade = 0;
};

// A moving kind: the base is static until a kind's Reset says otherwise.
class DynamicObject : public LevelObject {
public:
    void Reset() override {
        LevelObject::Reset();
        isStatic = false;
    }
};

// Level objects over the game's own data/ folder, with the world host installed.
class LevelObjectFixture : public CoreFixture {
protected:
    LevelObjectFixture() {
        harness.UseResourceFolder(GROMBLE_DATA_DIR);
        previousHost = LevelObjectHost::SetCurrent(&host);
    }
    ~LevelObjectFixture() override { LevelObjectHost::SetCurrent(previousHost); }

    static std::shared_ptr<ObjectDef> LoadDef(std::string_view name) {
        return engine::Resources::Load<ObjectDef>("LevelObjects/" + std::string(name));
    }

    static std::shared_ptr<ObjectDef> DefFromJson(std::string_view text) {
        return ObjectDef::FromJson(nlohmann::json::parse(text));
    }

    // A scene object from the definition's template, as the spawner makes one for an actor alone.
    static engine::SceneObject* MakeNode(const ObjectDef& definition) {
        return engine::Template::Instantiate("LevelObjects/Templates/" + definition.templatePath);
    }

    template <class T = DynamicObject>
    std::unique_ptr<T> Spawn(const ObjectDef* definition, physics::Vector2 at, float degrees = 0.0f,
                             physics::Vector2 scale = {1.0f, 1.0f}, int layer = 0,
                             engine::SceneObject* node = nullptr) {
        auto actor = std::make_unique<T>();
        actor->Reset();
        if (node == nullptr) node = definition != nullptr ? MakeNode(*definition) : engine::SceneObject::Create("Bare");
        const physics::Vector2 min = definition != nullptr ? definition->minDisplay : physics::Vector2{};
        const physics::Vector2 max = definition != nullptr ? definition->maxDisplay : physics::Vector2{};
        actor->Init(node, definition, min, max, at, degrees, scale, layer, nullptr);
        return actor;
    }

    // Destruction takes effect at the end of a frame.
    void EndFrame() { harness.RunFrames(1); }

    WorldHost host;

private:
    LevelObjectHost* previousHost = nullptr;
};

}  // namespace gromble::test
