#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFixture.h"
#include "support/GameSession.h"
#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "physics/World.h"

namespace gromble::test {

// The run as a level object sees it: the game scene's own Game with its physics world, screen edges the test
// moves, and arrows hung on the camera's right edge.
class GameHost {
public:
    explicit GameHost(HeadlessHarness& harness) : session(harness) { game = session.Build(); }

    physics::World& World() const { return GameTestPeer::World(*game); }
    void SetScreenRight(float right) { game->UpdateBound(game->GetScreenLeft(), right, 0.0f, 0.0f); }
    engine::SceneObject* RightBound() const { return engine::SceneObject::Find("GameCamera/RightBound"); }
    int ArrowsMade() const { return static_cast<int>(RightBound()->ChildCount()); }

    // How many more shapes the world's pool can hand out: what an actor took is what this lost.
    int FreeShapes() const {
        std::vector<physics::Shape*> taken;
        while (physics::Shape* shape = World().GetShape()) taken.push_back(shape);
        for (physics::Shape* shape : taken) World().ReturnShape(shape);
        return static_cast<int>(taken.size());
    }

    GameSession session;
    Game* game = nullptr;
};

// A moving kind: the base is static until a kind's Reset says otherwise.
class DynamicObject : public LevelObject {
public:
    void Reset() override {
        LevelObject::Reset();
        isStatic = false;
    }
};

// Level objects over the game's own data/ folder, in the game scene.
class LevelObjectFixture : public CoreFixture {
protected:
    void SetUp() override { ASSERT_NE(host.game, nullptr) << "the game scene did not build"; }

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

    GameHost host{harness};
};

}  // namespace gromble::test
