#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "progression/GameSave.h"
#include "support/GameSession.h"
#include "ui/PopupBooster.h"

namespace gromble::test {

// What the hero and the level objects were asked to do, in order, with the step length or ratio they got.
struct CallLog {
    struct Call {
        std::string who;
        std::string what;
        float value = 0.0f;
    };
    std::vector<Call> calls;

    void Add(const std::string& who, const char* what, float value) { calls.push_back({who, what, value}); }
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.who + "." + c.what);
        return out;
    }
    std::vector<float> Values(const std::string& who, const char* what) const {
        std::vector<float> out;
        for (const Call& c : calls) {
            if (c.who == who && c.what == what) out.push_back(c.value);
        }
        return out;
    }
    void Clear() { calls.clear(); }
};

// A level object (or hero) that writes down every call of the frame and keeps the base behaviour.
template <class Base>
class Recording : public Base {
public:
    Recording(std::string who, CallLog& log) : who(std::move(who)), log(&log) {}

    void Reset() override {
        Base::Reset();
        this->isStatic = false;
    }
    void Run(float dt) override {
        log->Add(who, "Run", dt);
        Base::Run(dt);
    }
    void PostRun(float dt) override {
        log->Add(who, "PostRun", dt);
        Base::PostRun(dt);
        if (onPostRun) onPostRun(*this);
    }
    void SyncPosition(float ratio) override {
        log->Add(who, "Sync", ratio);
        Base::SyncPosition(ratio);
    }
    void Update(float dt) override {
        log->Add(who, "Update", dt);
        Base::Update(dt);
    }
    void PostUpdate() override {
        log->Add(who, "PostUpdate", 0.0f);
        Base::PostUpdate();
    }

    std::function<void(LevelObject&)> onPostRun;

private:
    std::string who;
    CallLog* log;
};

// A started game from the real boot and game scenes, with helpers to put a hero and dynamic objects into it
// and to drive frames of a chosen length.
class GameTest : public CoreFixture {
protected:
    void SetUp() override {
        // A returning player's save: the lessons' locked keys and stopped time stay out of what these tests look
        // at (the booster offer still opens each run, as it does for him).
        engine::Prefs::SetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, TutorialsDone());
        game = session.Start();
        ASSERT_NE(game, nullptr) << "the game did not start";
        // The level with no menu over it, as a run has it.
        ASSERT_TRUE(session.CloseMenus());
    }

    // The lessons the save says the player has had.
    virtual int TutorialsDone() const { return static_cast<int>(Game::TutorialStep::ALL); }

    void SetFrameTime(float seconds) { ASSERT_TRUE(harness.Backend().SetFrameTime(seconds)); }
    void Frame(int count = 1) { harness.RunFrames(count); }

    // Once a hero runs: the booster offer opens, the player turns it down and it has gone; the screen it covered
    // takes the touches again.
    void TurnDownBoosterOffer() {
        const auto offer = [] {
            engine::SceneObject* node = engine::SceneObject::Find("UI/Back/PopupBooster");
            return node != nullptr && !node->IsBeingDestroyed() ? node->GetComponent<PopupBooster>() : nullptr;
        };
        ASSERT_TRUE(harness.RunUntil([&] { return offer() != nullptr && offer()->IsEnabled(); }, 300));
        offer()->OnSkipButtonPressed();
        ASSERT_TRUE(harness.RunUntil([this] { return game->GetCurrentSequenceType() == Game::SequenceType::NONE; }, 300));
    }

    // Starts the clock and the world's clock again from zero, as the first started frame has them.
    void ResetClock(float at = 0.0f) { GameTestPeer::ResetClock(*game, at); }

    template <class T>
    T* Place(std::unique_ptr<T> object, physics::Vector2 at) {
        object->Reset();
        object->Init(engine::SceneObject::Create("Actor"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, at, 0.0f,
                     {1.0f, 1.0f}, 0, nullptr);
        T* raw = object.get();
        owned.push_back(std::move(object));
        return raw;
    }
    // A dynamic object in the spawner's list, as every spawned actor is.
    Recording<LevelObject>* AddDynamic(const std::string& who, physics::Vector2 at = {}) {
        auto* object = Place(std::make_unique<Recording<LevelObject>>(who, log), at);
        ObjectSpawner::Instance()->ManageLevelObject(object);
        return object;
    }
    // The current hero.
    Recording<Player>* SetHero(physics::Vector2 at = {}) {
        auto* hero = Place(std::make_unique<Recording<Player>>("hero", log), at);
        GameTestPeer::SetPlayer(*game, hero);
        return hero;
    }

    // Scene roots with this name (effects made at the top level).
    static int CountRoots(const std::string& name) {
        int count = 0;
        const engine::SceneManager& scenes = engine::SceneManager::Instance();
        for (std::size_t s = 0; s < scenes.SceneCount(); ++s) {
            const engine::Scene& scene = *scenes.SceneAt(s);
            for (std::size_t r = 0; r < scene.RootCount(); ++r) {
                if (scene.Root(r)->Name() == name && !scene.Root(r)->IsBeingDestroyed()) ++count;
            }
        }
        return count;
    }

    GameSession session{harness};
    Game* game = nullptr;
    CallLog log;
    std::vector<std::unique_ptr<LevelObject>> owned;
};

}  // namespace gromble::test
