#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HeadlessHarness.h"
#include "core/Game.h"
#include "physics/Constants.h"
#include "progression/SaveStorage.h"

// Reaches into Game for what tests set up or read back that no caller of the game may touch.
struct GameTestPeer {
    static physics::World& World(Game& game) { return *game.world; }
    static void SetPlayer(Game& game, Player* hero) { game.player = hero; }
    static void SetNextPlayerSceneNode(Game& game, engine::SceneObject* node) { game.nextPlayerSceneNode = node; }
    static void SetBestDistance(Game& game, int distance) { game.bestDist = distance; }
    static void SetTotalRunTime(Game& game, float seconds) { game.totalRunTime = seconds; }
    // Both clocks at the same time with no step taken since, as at the first started frame.
    static void ResetClock(Game& game, float seconds) {
        game.totalRunTime = game.prevTime = seconds;
        game.world->SetRunTime(seconds);
        game.lastTimeStep = physics::Constants::TIME_STEP;
    }
    static void ResetDistances(Game& game) { game.runDist = game.normalDist = 0.0f; }
    static void SetSequence(Game& game, Game::SequenceType type) { game.curSequenceType = type; }
    static void SetInEnvTransition(Game& game, bool value) { game.isInEnvTransition = value; }
    static void SetTutorialStep(Game& game, int bits) { game.tutorialStep = bits; }
    // The back is the current hero.
    static void SetPlayerNameStack(Game& game, std::vector<std::string> names) { game.playerNameStack = std::move(names); }
    static void SetNormalRunDistance(Game& game, float distance) { game.normalDist = distance; }
    static float PrevTime(const Game& game) { return game.prevTime; }
    static float LastTimeStep(const Game& game) { return game.lastTimeStep; }
    static bool IsAdOnScreen(const Game& game) { return game.isAdOnScreen; }
    static bool IsResumeFrom3rdPartyAd(const Game& game) { return game.isResumeFrom3rdPartyAd; }
    static bool IsAdPauseUserMusic(const Game& game) { return game.isAdPauseUserMusic; }
    static GameInputManager& InputManager(Game& game) { return *game.inputManager; }
    static int KeyMask(const Game& game) { return game.keyMask; }
    static void SetInAirStrike(Game& game, bool on) { game.isInAirStrike = on; }
    static void SetPlayerStartPosition(Game& game, physics::Vector2 at) { game.playerStartPosition = at; }
};

namespace gromble::test {

// The real game scene over the game's data folder, with the save kept in memory. Build makes the scene alone:
// Game and its neighbours exist and have woken, nothing is initialised. Start goes the whole way from the boot
// scene through the start-up to Game's first started frame.
class GameSession {
public:
    explicit GameSession(HeadlessHarness& harness);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Null when the scene could not be made.
    Game* Build();
    // Null when the game did not start within the frames.
    Game* Start(int maxFrames = 600);
    // Closes the start-up's first menu (and any other) and waits until the stack is empty, so that the level
    // takes the touches and shows without a menu over it. False when that took longer than the frames.
    bool CloseMenus(int maxFrames = 300);

    SaveStorage::InMemory& Storage() { return *storage; }

private:
    HeadlessHarness& harness;
    std::shared_ptr<SaveStorage::InMemory> storage;
};

}  // namespace gromble::test
