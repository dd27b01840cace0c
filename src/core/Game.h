#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "actors/Player.h"
#include "actors/PlayerMenuController.h"
#include "actors/RewardResult.h"
#include "core/GameCamera.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "online/framework/SkerraWrapper.h"
#include "physics/Vector2.h"
#include "physics/World.h"
#include "ui/MenuScene.h"
#include "ui/RescueEffect.h"

class Background;
class FacebookFriendTargetReceiver;
class GameInputManager;
class LadderCtrler;
class PlayerSpeedController;
class TutorialManager;

namespace engine {
class SceneObject;
class Texture;
class Transform;
}  // namespace engine

namespace physics {
struct CollisionInfo;
struct RayCastInfo;
}  // namespace physics

// The run orchestrator, one behaviour of the game scene, reached by everyone through Instance. It is built in
// stages during start-up; then each frame it adds the frame time to a run clock and steps the physics world in
// fixed steps until the world has caught up, stepping the hero and the dynamic level objects around each step
// and placing them for display between the last two steps. It keeps a counted pause that the next frame
// applies, answers the application's pause, resume and quit, and is the facade through which actors, spawners,
// the camera and the screens reach the physics world, the screen bounds and the current hero.
//
// The pause lives with the process rather than the scene: menus and full-screen ads pause and unpause in pairs
// from wherever they are (ads possibly from the online library's own threads), also before the game scene
// exists, and the first frame of the game applies whatever is left pending.
class Game : public engine::Behaviour {
public:
    enum class PendingAction : int { NONE = -1, PAUSE = 0, RESUME = 1 };

    // Collision categories of bodies, shared by every level object; two bodies meet when each one's mask holds
    // the other's category.
    enum PhysicsGroup : int {
        ENVIRONMENT = 1,
        PLAYER = 2,
        ENEMY = 4,
        PICKUP = 8,
        OBSTACLE_NON_DESTROYABLE = 16,
        OBSTACLE_DESTROYABLE = 32,
        OBSTACLE = OBSTACLE_NON_DESTROYABLE | OBSTACLE_DESTROYABLE,
        EXPLOSION = 64,
        BULLET = 128,
        ENEMY_BULLET = 256,
        BACKGROUND = 512,
    };

    // Input actions the tutorial script locks, as bits of keyMask.
    enum class KeyType : int { NONE = 0, JUMP = 1, DOWN = 2, DASH = 4, ALL = 7 };

    // Tutorial steps completed, as bits of tutorialStep (and of the stored preference).
    enum class TutorialStep : int {
        NONE = 0,
        BASIC_TUTORIAL = 1,
        CAGE_TUTORIAL = 2,
        AIRSTRIKE_TUTORIAL = 4,
        FRENZY_TUTORIAL = 8,
        ALL = 15,
    };

    enum class SequenceType : int {
        NONE = -1,
        BOOSTER = 0,
        TUTORIAL_START = 100,
        TUTORIAL_MAIN = 100,
        TUTORIAL_CAGE = 101,
        TUTORIAL_AIRSTRIKE = 102,
        TUTORIAL_FRENZY = 103,
        TUTORIAL_END = 104,
    };

    // A named override of what an enemy drops.
    struct OverrideRewardData {
        std::string name;
        std::vector<RewardResult> rewardList;
    };

    static constexpr float SECTION_SPAWN_OFFSET = 35.0f;
    static constexpr float MAGNET_MEDAL_LOCK_SPEED = 20.0f;
    static constexpr float ROCKET_BOOST_TIME = 3.0f;
    static constexpr float AIR_STRIKE_TIME = 3.5f;
    static constexpr int MAX_REVIVE_PER_RUN = 3;
    static constexpr float ENV_TRANSITION_TIME = 0.8f;
    static constexpr int FIREWORK_COUNT = 15;
    static constexpr float FIREWORK_MIN_SCREEN_RATIO = 0.4f;
    static constexpr float FIREWORK_MAX_SCREEN_RATIO = 0.9f;
    static constexpr float FIREWORK_MIN_WAIT_TIME = 0.2f;
    static constexpr float FIREWORK_MAX_WAIT_TIME = 0.3f;
    static constexpr float FIREWORK_MIN_HEIGHT = 12.0f;
    static constexpr float FIREWORK_MAX_HEIGHT = 18.0f;
    static constexpr float SECTION_LENGTH = 35.0f;
    static constexpr float GROUND_MOVE_ANGLE_LIMIT = 60.0f;
    static constexpr float OBJECT_SPAWN_OFFSET = 5.0f;
    static constexpr float OBJECT_UNSPAWN_OFFSET = 10.0f;
    static constexpr float GROUND_BOUND_OFFSET = 5.0f;
    static constexpr float NOTICE_ARROW_MAX_DISTANCE = 35.0f;
    static constexpr int UNLOCKED_MOTHERSHIP_RUN_COUNT = 2;
    static constexpr float GRAVITY = 40.0f;
    // A longer frame advances the clock by this much only: the simulation lags instead of taking more steps.
    static constexpr float MAX_FRAME_TIME = 0.1f;

    // Whether the run counts towards the records: off when the process starts, during the basic tutorial and
    // from a restart until the booster offer; the lifetime counters read it too.
    static inline bool EnableRecord = false;

    Game();
    ~Game() override;

    // None outside the game scene.
    static Game* Instance() { return instance.Get(); }

    // Fields: "environmentNameList", "sectionGeneratorNameList" (arrays of names), "playerStartPosition" ([x, y]),
    // "maxShaderLOD" (the renderer's maximum shader level of detail).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- start-up, one stage a frame ---
    // progressCallback (may be empty) hears 0.2, 0.4, 0.6, 0.8 and 1 as the five stages finish.
    engine::Routine Init(std::function<void(float)> progressCallback);
    engine::Routine StartGame();
    engine::Routine DelayInit();
    void FinishBootLoader() { isInBootLoader = false; }
    bool IsInBootLoader() const { return isInBootLoader; }
    bool HasStarted() const { return hasStarted; }

    // --- the counted pause and the time scale; callable from any thread ---
    // One more holder of the pause; the first one leaves a pause pending (or cancels a resume still pending).
    static void Pause();
    // One holder fewer (nothing at 0); the last one leaves a resume pending (or cancels a pause still pending).
    static void Unpause();
    static bool IsPause() { return GetPauseCount() > 0; }
    static int GetPauseCount();
    static PendingAction GetPendingAction();

    // --- main thread only ---
    // Applies what the holders left pending to the engine's time scale and answers what it applied (NONE when
    // nothing changed). The frame calls it first; the screens around a pause follow from Update.
    static PendingAction ApplyPendingAction();
    // The scale the game wants: the engine runs at it unless a pause is applied (then at 0, and the scale comes
    // back on resume).
    static void SetTimeScale(float scale);
    // The engine's scale now (0 under an applied pause).
    static float GetTimeScale();
    static float GetDesiredTimeScale() { return desiredTimeScale; }
    static void ResetForTests();

    // No restart pending or running, a hero exists and the game is not paused.
    bool IsPlaying() const;
    bool IsInGameTransition() const { return isInEnvTransition || isInPlayerTransition; }
    // Saves, stops the music and leaves the application at the next frame.
    void Quit();

    // --- run state ---
    float GetRunDistance() const { return runDist; }
    float GetNormalRunDistance() const { return normalDist; }
    float GetRunTime() const { return runTime; }
    float GetTotalRunTime() const { return totalRunTime; }
    int GetBestDistance() const { return bestDist; }
    engine::Transform* GetEnvironmentNode() const;
    const std::string& GetEnvironmentName() const { return curEnvironmentName; }
    physics::Vector2 GetPlayerStartPosition() const { return playerStartPosition; }
    const std::vector<std::string>& GetEnvironmentNameList() const { return environmentNameList; }
    const std::vector<std::string>& GetSectionGeneratorNameList() const { return sectionGeneratorNameList; }
    void SetUserAction(std::string name) { actionName = std::move(name); }
    const std::string& GetUserAction() const { return actionName; }
    void ResetUserAction() { actionName.clear(); }
    // Shown on the friend panel for a friend whose own picture did not come.
    static constexpr const char* DEFAULT_FRIEND_AVATAR = "Sprites/UI/FriendDefault";
    void ReceiveFriendTargetList();
    bool IsShowingFirework() const { return isShowingFirework; }
    RescueEffect* GetRescueEffect() const { return rescueEffect.Get(); }

    // --- one physics step with the hero and the dynamic objects around it ---
    void Run();

    // --- physics: each forwards to the world ---
    physics::Body* GetBody();
    void ReturnBody(physics::Body* body);
    physics::Shape* GetShape();
    void ReturnShape(physics::Shape* shape);
    void AddBody(physics::Body* body);
    void RemoveBody(physics::Body* body);
    void SwitchBodyTree(physics::Body* body);
    void RefreshBody(physics::Body* body);
    void QueryRect(physics::Vector2 min, physics::Vector2 max, const physics::World::QueryDelegate& callback);
    void QueryMovingRect(physics::Vector2 min, physics::Vector2 max, physics::Vector2 velocity, float t,
                         const physics::World::QueryTimeDelegate& callback);
    void QueryCircle(physics::Vector2 center, float radius, const physics::World::QueryDelegate& callback);
    void QueryCircle(physics::Vector2 center, float radius, const physics::World::QueryFilter& wanted,
                     const physics::World::QueryDelegate& callback);
    bool RayCast(physics::Vector2 p0, physics::Vector2 p1, int mask, physics::RayCastInfo& rayCastInfo);
    float GetJumpSpeed(const physics::Body* body, float maxHeight) const;
    float GetGravity() const;
    // False when no hero exists.
    bool CollidePlayerWithCircle(physics::Vector2 center, float radius) const;

    // --- screen bounds in world units, written by the camera once a frame; all 0 before its first display ---
    void UpdateBound(float left, float right, float top, float bottom);
    float GetScreenLeft() const { return screenLeft; }
    float GetScreenRight() const { return screenRight; }
    float GetScreenTop() const { return screenTop; }
    float GetScreenBottom() const { return screenBottom; }
    float GetScreenVerticalCenter() const { return (screenTop + screenBottom) * 0.5f; }
    // Edges included.
    bool IsInScreen(physics::Vector2 pos) const;
    bool IsOutOfLeftBound(float x) const { return x < screenLeft; }
    bool IsOutOfRightBound(float x) const { return x > screenRight; }

    // --- the current hero; each answers the neutral value when there is none ---
    Player* GetPlayer() const { return player.Get(); }
    bool HasPlayer() const { return GetPlayer() != nullptr; }
    bool IsPlayerAlive() const;
    bool IsPlayerInvincible() const;
    bool IsPlayerPlaying() const;
    bool IsPlayerDashing() const;
    bool IsPlayerRunning() const;
    bool IsPlayerJumping() const;
    physics::Vector2 GetPlayerPosition() const;
    engine::Vector3 GetPlayerDisplayPosition() const;
    physics::Vector2 GetPlayerCenterPosition() const;
    physics::Vector2 GetPlayerCenterOffset() const;
    physics::Vector2 GetPlayerVelocity() const;
    float GetPlayerTargetSpeed() const;
    std::string GetPlayerStateName() const;
    float GetPlayerHeight() const;
    float GetPlayerWidth() const;
    engine::Transform* GetPlayerTransform() const;
    float GetPlayerDashPercentage() const;
    // These two also answer outside a run.
    const std::string& GetPlayerName() const { return curPlayerName; }
    const std::string& GetStartPlayName() const { return startPlayerName; }
    // The hero waiting to be rescued, shown in the next cage; none while nobody waits.
    engine::SceneObject* GetNextPlayerSceneNode() const { return nextPlayerSceneNode.Get(); }
    void MakePlayerJump();

    // --- the camera ---
    GameCamera* GetGameCamera() const { return gameCamera.Get(); }
    void SetGameCameraState(CameraState state, float extra);
    physics::Vector2 GetCameraFollowTargetOffset() const;
    void SetCameraFollowTargetOffset(physics::Vector2 offset);
    void SetTargetZoom(float zoom);
    void ShakeCamera(float amount, float time);
    void AttachToCamera(engine::Transform* transform);
    // The named effect hung on the camera's left or right edge at its local origin; none when it cannot be made.
    engine::Transform* AddCameraLeftBoundArrow(std::string_view templateName);
    engine::Transform* AddCameraRightBoundArrow(std::string_view templateName);
    // A debugging aid, drawn only while the developer asks for it (--debug-draw, F3): the physics outlines and
    // the tutorial markers as short diagonal lines.
    void DrawDebug();

    // --- the online framework's callbacks; they only count a pause or set flags the next frame reads ---
    void OnAdPauseUserMusic();
    void OnAdResumeUserMusic();
    void OnFullscreenAdOnScreen();
    void OnFullScreenAdHide(bool is3rdPartyAd);
    void OnInternetStatusChanged(SkerraWrapper::INTERNET_STATUS status);

    // --- the hero stack ---
    // Shows hero name standing in the menu (nothing when he stands there already).
    void CreatePlayerMenuController(const std::string& name);
    // Null during a run.
    PlayerMenuController* GetPlayerMenuController() const { return playerMenuController.Get(); }
    // Drops the spawner's cached definition and template of every hero.
    void ClearAllPlayerDefs();
    // The menu hero, else the restart's hero, else a random one starts the run and is the first of the stack.
    void StartRun();
    // Makes the playable hero at position from his preloaded scene object, or by name; no hero when he cannot
    // be made.
    void SpawnPlayer(engine::SceneObject& node, physics::Vector2 position);
    void SpawnPlayer(const std::string& name, physics::Vector2 position);
    void UnspawnPlayer();
    // A deadly contact: false when there is no hero or heroes are being switched, so the kill does not count.
    // With a spare left the spare comes in where the hero died; the last hero's death starts the revive flow.
    bool KillPlayer();
    // The current hero hands over to the hero of node at position. A dead switch leaves the old hero dying in
    // the level; otherwise he goes at once.
    void SwitchPlayerObject(engine::SceneObject& node, physics::Vector2 position, bool isDeadSwitch);
    // A freed cage's hero joins the run: he flies to the current hero and takes over (lost during a switch).
    void PushPlayer(engine::SceneObject* node, physics::Vector2 position);
    bool IsChangingPlayer() const { return isInPlayerTransition; }
    // The heroes of the run, the current one and the spares: the lives the HUD shows.
    int GetPlayerRemainLife() const { return static_cast<int>(playerNameStack.size()); }
    // Its back is the current hero; before it wait the spares, the next to play nearest the back.
    const std::vector<std::string>& GetPlayerNameStack() const { return playerNameStack; }
    // The heroes still rescuable in this run, in shop order.
    const std::vector<std::string>& GetPlayerNameList() const { return playerNameList; }
    // A random rescuable hero; empty when none is left.
    std::string GetNextPlayerName() const;
    void UpdatePlayer(float dt);
    bool CanRevive() const { return reviveNumber < MAX_REVIVE_PER_RUN; }
    int GetReviveNumber() const { return reviveNumber; }
    // The revive menu's answer.
    void SetRevivable(bool value) { revivableStatus = value ? 1 : 0; }
    void SetPlayerSpeedOffset(float offset);
    void SetPlayerLadder(LadderCtrler* ladder);
    // The hero grabbed the helicopter's ladder: its booster icon, his dash, and the rocket section next.
    void StartHelicopterDash();
    // The hero's dash gauge full, and the heads-up bar with it.
    void SetFullDash();
    // -1 while no answer came, else 1 for a revive and 0 for a decline.
    int GetRevivableStatus() const { return revivableStatus; }

    // --- touch control ---
    // Blocks or frees the actions named by KeyType bits (the tutorial script's locks).
    void LockKeyMasks(int bits) { keyMask |= bits; }
    void UnlockKeyMasks(int bits) { keyMask &= ~bits; }
    // This frame's gestures as the hero's requests: steering while he dashes, else a dash, a slam or a jump.
    void UpdatePlayerControl();

    // --- sequences, restart and environments ---
    void CheckStartSequence();
    // Starts the booster offer or a tutorial; ignored while a sequence runs or for any other type.
    void StartSequence(SequenceType type);
    void CheckTutorialSequence();
    // Waits sec of scaled time, cut short by a restart request.
    engine::Routine WaitSequence(float sec);
    SequenceType GetCurrentSequenceType() const { return curSequenceType; }
    bool FinishBasicTutorial() const { return HasTutorialStep(TutorialStep::BASIC_TUTORIAL); }
    bool FinishCageTutorial() const { return HasTutorialStep(TutorialStep::CAGE_TUTORIAL); }
    bool FinishAirStrikeTutorial() const { return HasTutorialStep(TutorialStep::AIRSTRIKE_TUTORIAL); }
    bool FinishFrenzyTutorial() const { return HasTutorialStep(TutorialStep::FRENZY_TUTORIAL); }
    bool FinishAllTutorial() const { return HasTutorialStep(TutorialStep::ALL); }
    int GetTutorialStep() const { return tutorialStep; }
    // Asks for a restart, carried out at the first quiet frame: to the main menu when selectPlayer, else a new
    // run with the hero who started this one.
    void RestartGame(bool selectPlayer);
    bool IsRestarting() const { return isRestarting; }
    bool IsChangingEnvironment() const { return isInEnvTransition; }
    // A portal at position moves the run into environment name: only with a hero, outside any transition and
    // for another environment than the current one.
    void ChangeEnvironment(physics::Vector2 position, const std::string& name);
    bool CanChangeEnvironment(const std::string& name) const {
        return HasPlayer() && !isInEnvTransition && !isInPlayerTransition && name != curEnvironmentName;
    }
    int GetEnvironmentRunCount() const { return environmentRunCount; }
    std::string GetNextEnvironmentName();
    // The choice itself, for the draw r from 0 to the list's length - 1, after runCount changes in this run.
    static std::string ChooseEnvironment(const std::vector<std::string>& list, const std::string& current,
                                         int runCount, int r);
    void InitEnvironmentData(const std::string& name);
    void ReplaceBackground(Background* newBackground);
    void PostSetEnvironment(const std::string& name);
    void AddMarker(const std::string& key, physics::Vector2 value);
    physics::Vector2 GetMarker(const std::string& key) const;
    bool HasMarker(const std::string& key) const { return markers.count(key) != 0; }
    void ClearMarkers() { markers.clear(); }
    // The background's water sensors call it on their contacts.
    virtual void WaterCollisionCheck(const physics::CollisionInfo& info);

    // --- run events ---
    // A killed enemy: counted, bloody for the big alien, and its drop.
    void NotifyEnemyKill(physics::Vector2 position, const std::string& name);
    // A barrel's blast killed something: blood all over the camera.
    void NotifyBarrelKill() { bloodSplatterMask |= 7; }
    // What an enemy of that name drops at position: its roll, or the tutorial's override of it.
    void SpawnReward(physics::Vector2 position, const std::string& name);
    // The tutorial's override of a drop; empty for none.
    void SetOverrideRewardName(std::string name) { overrideRewardName = std::move(name); }
    const std::string& GetOverrideRewardName() const { return overrideRewardName; }
    // The hero's face answers these.
    void NotifyCollectPowerUp();
    void NotifyAchievementComplete();
    void NotifyFinishMission();
    void SetPlayerSupriseInGame();
    // Starts an air strike, or gives a running one its full time again; the icon flies in from startPosition.
    void StartAirStrike(engine::Vector3 startPosition);
    bool IsInAirStrike() const { return isInAirStrike; }
    void UpdateAirStrike(float dt);
    // Only when the player left vibration on.
    void VibrateDevice();
    void AddCameraBloodSplatter(int mask);
    int GetBloodSplatterMask() const { return bloodSplatterMask; }
    // The environment's colour of the gas of broken boulders and of laser hits.
    std::string GetPoisonGasFXName() const;
    std::string GetLaserHitFXName() const;
    const std::map<std::string, OverrideRewardData>& GetOverrideRewardCollection() const {
        return overrideRewardCollection;
    }

private:
    friend struct GameTestPeer;

    bool IsKeyLocked(KeyType key) const { return (keyMask & static_cast<int>(key)) != 0; }
    bool HasTutorialStep(TutorialStep step) const {
        const int bits = static_cast<int>(step);
        return (tutorialStep & bits) == bits;
    }

    // The frame's distance, panels and records (steps 13 to 15 of the frame).
    void UpdateDistance();
    void UpdatePanels(bool panelsAllowed);
    // The new hero is followed by the camera and sets the base of the run speed.
    void PostSpawnPlayer();
    // Makes the next rescuable hero's scene object, inactive, for the cages to hand over.
    void PreloadNextPlayer();
    engine::Routine PopPlayer_Routine();
    engine::Routine PushPlayer_Routine(std::string id, engine::Ref<engine::SceneObject> node, physics::Vector2 position);
    void UpdatePlayerSpeed();
    void UpdateRevive();
    // The revive menu left the stack without an answer (or never was there): nobody will answer any more.
    bool IsReviveMenuGoneUnanswered() const;
    // Calls fn on every enabled object of the spawner's dynamic list, in list order; the next node is taken
    // before the call, so an object may leave the list in its own call.
    template <class F>
    void ForEachEnabledDynamicObject(F&& fn);
    void ApplyPauseToScreen(PendingAction applied);
    engine::Transform* AddCameraBoundArrow(std::string_view templateName, bool rightBound);
    void RegisterOnlineCallbacks();
    void UnregisterOnlineCallbacks();
    engine::Routine Restart_Routine();
    // The sequences and the portal's change, one routine each.
    engine::Routine RunBoosterSequence();
    engine::Routine RunTutorialSequence(SequenceType type);
    engine::Routine ChangeEnvironment_Routine(physics::Vector2 position, std::string name);
    // The rocket booster's helicopter, which hands its dash to the hero once its ladder reaches him.
    void StartLadder();
    engine::Routine ShowFirework_Routine();
    // Drops of kills reported while the world stepped (no body may join the world then), now that it has.
    void SpawnPendingRewards();

    inline static engine::Ref<Game> instance;

    // The pause, shared by the process. Count and pending action change only together, under the lock.
    inline static std::mutex pauseLock;
    inline static int pauseCount = 0;
    inline static PendingAction pauseAction = PendingAction::NONE;
    // Main thread only: the scale the game wants, and whether a pause holds the engine at 0.
    inline static float desiredTimeScale = 1.0f;
    inline static bool pauseApplied = false;

    int keyMask = 0;
    int tutorialStep = 0;
    std::map<std::string, OverrideRewardData> overrideRewardCollection;
    std::string overrideRewardName;
    std::unique_ptr<FacebookFriendTargetReceiver> facebookFriendTargetReceiver;
    std::shared_ptr<engine::Texture> defaultFriendAvatar;  // loaded the first time a friend needs it
    std::string startPlayerName;
    std::string curPlayerName;
    bool isInPlayerTransition = false;
    std::string curEnvironmentName;
    bool isInEnvTransition = false;
    bool needRestart = false;
    std::string restartEnvironment;
    bool isRestarting = false;
    bool isInAirStrike = false;
    float airStrikeTimer = 0.0f;
    float airStrikeWaitTimer = 0.0f;
    int airStrikeBombCount = 0;
    std::vector<std::string> environmentNameList;
    std::vector<std::string> sectionGeneratorNameList;
    physics::Vector2 playerStartPosition;
    engine::Ref<engine::SceneObject> environmentNode;
    std::unique_ptr<physics::World> world;
    engine::Ref<GameCamera> gameCamera;
    float screenLeft = 0.0f;
    float screenRight = 0.0f;
    float screenTop = 0.0f;
    float screenBottom = 0.0f;
    std::unique_ptr<GameInputManager> inputManager;
    engine::Ref<Background> background;
    bool hasStarted = false;
    float runTime = 0.0f;
    float totalRunTime = 0.0f;
    float tutorialWaitTime = 0.0f;
    float runDist = 0.0f;
    float normalDist = 0.0f;
    int bestDist = 0;
    float prevTime = 0.0f;
    float lastTimeStep = 0.0f;
    engine::Ref<Player> player;
    engine::Ref<PlayerMenuController> playerMenuController;
    engine::Ref<engine::SceneObject> nextPlayerSceneNode;
    bool isWaitingForPlayerSpeedRecovery = false;
    bool isShowingFirework = false;
    std::unique_ptr<PlayerSpeedController> playerSpeedController;
    int revivableStatus = -1;
    int reviveStep = 0;
    int reviveNumber = 0;
    bool isLoseMusicPlayed = false;
    engine::Ref<MenuScene> reviveMenu;
    bool isFirstRun = true;
    std::vector<std::string> playerOriginalNameList;
    std::vector<std::string> playerNameStack;  // the back is the top: the current hero
    std::vector<std::string> playerNameList;
    engine::Ref<RescueEffect> rescueEffect;
    engine::Ref<LevelObject> lastAirStrikeBomb;
    bool isQuitting = false;
    bool isInBootLoader = true;
    SequenceType curSequenceType = SequenceType::NONE;
    int environmentRunCount = 0;
    int bloodSplatterMask = 0;
    bool isWorldStepping = false;
    // Bodies of actors made by a contact callback (a blast set off by a shot) join the world once its step is over.
    std::vector<physics::Body*> bodiesJoiningAfterStep;
    std::vector<std::pair<physics::Vector2, std::string>> pendingRewards;
    // SpawnReward walks its own copy of a kill's rewards, and a spawn may report a kill of its own: one kept list per
    // nesting depth, so nested walks never share one and a steady run copies into storage it already has.
    std::deque<std::vector<RewardResult>> rewardWalkLists;
    std::size_t rewardWalkDepth = 0;
    std::unique_ptr<TutorialManager> tutorialManager;
    std::string actionName;
    std::map<std::string, physics::Vector2> markers;
    // Marker names a script read before setting them; each is logged once.
    mutable std::vector<std::string> missingMarkersLogged;
    // Set by the online framework's callbacks, read by the frame.
    std::atomic<bool> isAdPauseUserMusic{false};
    std::atomic<bool> isAdOnScreen{false};
    std::atomic<bool> isResumeFrom3rdPartyAd{true};
};

REGISTER_COMPONENT(Game);
