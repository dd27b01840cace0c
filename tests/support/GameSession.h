#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessHarness.h"
#include "TempFolder.h"
#include "actors/PlayerSpeedController.h"
#include "core/Game.h"
#include "generation/Background.h"
#include "physics/Constants.h"
#include "progression/FacebookFriendTargetReceiver.h"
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
    static void SetDistances(Game& game, float metres) { game.runDist = game.normalDist = metres; }
    static void SetRevivable(Game& game, int status) { game.revivableStatus = status; }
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
    static PlayerSpeedController& SpeedController(Game& game) { return *game.playerSpeedController; }
    static void SetReviveNumber(Game& game, int value) { game.reviveNumber = value; }
    static FacebookFriendTargetReceiver& FriendTargets(Game& game) { return *game.facebookFriendTargetReceiver; }
    static int ReviveStep(const Game& game) { return game.reviveStep; }
    // The run events: the tutorial's reward overrides and the air strike's clock.
    static std::map<std::string, Game::OverrideRewardData>& OverrideRewards(Game& game) {
        return game.overrideRewardCollection;
    }
    static float AirStrikeTimer(const Game& game) { return game.airStrikeTimer; }
    static void SetAirStrikeTimer(Game& game, float seconds) { game.airStrikeTimer = seconds; }
    // Sequences, restarts and environments.
    static void SetEnvironmentNameList(Game& game, std::vector<std::string> names) {
        game.environmentNameList = std::move(names);
    }
    static void SetEnvironmentRunCount(Game& game, int count) { game.environmentRunCount = count; }
    static void SetKeyMask(Game& game, int bits) { game.keyMask = bits; }
    static float TutorialWaitTime(const Game& game) { return game.tutorialWaitTime; }
    static void SetTutorialWaitTime(Game& game, float seconds) { game.tutorialWaitTime = seconds; }
    static Background* GetBackground(const Game& game) { return game.background.Get(); }
    static bool NeedRestart(const Game& game) { return game.needRestart; }
};

namespace gromble::test {

// The real boot and game scenes over the game's data folder, with the native stand-in as the online library
// (its files in a folder of the test's own) and, unless a save folder is given, the save kept in memory. Build
// makes both scenes without their loaders: Game and its neighbours exist and have woken, nothing is initialised.
// Start goes the whole way through the start-up of the game scene started alone, to Game's first started frame;
// Boot starts from the boot scene, as a player starts the game, and leaves the frames to the test;
// StartFromBoot runs those frames up to Game's first started one.
class GameSession {
public:
    explicit GameSession(HeadlessHarness& harness);
    // The save goes through the online save service into this folder, as in play.
    GameSession(HeadlessHarness& harness, const std::filesystem::path& saveFolder);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Null when the scene could not be made.
    Game* Build();
    // Null when the game did not start within the frames.
    Game* Start(int maxFrames = 600);
    void Boot();
    // Boot, up to Game's first started frame (the logo and the loading behind the splash); null when the game did
    // not start within the frames.
    Game* StartFromBoot(int maxFrames = 600);
    // Closes the start-up's first menu (and any other) and waits until the stack is empty, so that the level
    // takes the touches and shows without a menu over it. False when that took longer than the frames.
    bool CloseMenus(int maxFrames = 300);

    // The in-memory save; only for a session without a save folder.
    SaveStorage::InMemory& Storage() { return *storage; }
    // A key's value in the save written to that storage: "<no save>" before the first save, "<none>" without it.
    std::string Stored(const char* key);

private:
    void UseNativeLibrary(const std::filesystem::path& folder);

    HeadlessHarness& harness;
    std::optional<TempFolder> ownFolder;
    std::shared_ptr<SaveStorage::InMemory> storage;
};

}  // namespace gromble::test
