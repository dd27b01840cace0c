#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/AnimatorLayerController.h"
#include "actors/Character.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "progression/SoundDefine.h"

class Armature;
class GunBullet;
class LadderCtrler;
class Spaceship;
struct CharacterSoundpackDef;

namespace engine {
class Animator;
class Material;
class SceneObject;
class Transform;
}  // namespace engine

namespace physics {
class Body;
struct CollisionInfo;
}

// The hero the player steers. He runs right on his own at a speed he approaches smoothly; a tap makes him jump
// (again in the air while he has air jumps), a swipe down slams him to the ground or drops him through a one-way
// platform, a swipe right on a full dash gauge sends him dashing, steered up or down while it lasts. When he
// dies with revival on he lies still, is lifted to the revival ship and either flown back into the run or
// carried away. Requests are only flags: the next simulation step acts on them and clears them, used or not.
// The six hero kinds override the operations after the character's seven, in this order.
class Player : public Character {
public:
    enum class State : int { IDLE = 0, MOVE, JUMP, DIE, REINCARNATE, DASH, SEARCH_GROUND };
    enum class ReincarnateStep : int { NONE = 0, UP, CHECK_REVIVE, CAPTURED, DONE_CAPTURED, FLY, DROP };
    // The clip of the action layer; NONE plays nothing.
    enum class ActionType : int {
        NONE = -1,
        IDLE = 0,
        RUN,
        JUMP,
        FALL,
        LAND,
        DEATH,
        DASH,
        SLAM_JUMP,
        SLAM_FALL,
        SLAM_LAND,
        REVIVE,
        ATTACK_UFO,
        CAGE_LOCK,
        UFO_LOCK,
        HANG_LADDER,
    };
    // The face layer's clips, and the emoticons of the heads-up display; the first means none (NULL is taken by
    // the language).
    enum class FaceType : int { NULL_FACE = -1, NORMAL = 0, LAUGH = 1, SURPRISED = 2, ANGRY = 3 };

    // What a melee attack clip must find in reach before it is started.
    struct MeleeAttackDetectInfo {
        physics::Vector2 min;
        physics::Vector2 max;
        float hitTime = 0.0f;
        float prepareTime = 0.0f;
    };
    using ClipInfos = std::vector<AnimatorLayerController::ClipInfo>;
    using ClipExtraInfoMap = std::map<std::string, const AnimationClipExtraInfo*, std::less<>>;

    static constexpr float DEAD_WAIT_TIME = 1.0f;
    static constexpr float DEAD_Y = -4.5f;
    static constexpr float DASH_INVINCIBLE_OFFSET_TIME = 0.8f;
    static constexpr float DASH_HELICOPTER_SPEED = 170.0f;
    static constexpr float REINCARNATE_UP_GRAVITY_SCALE = -3.0f;
    static constexpr float REINCARNATE_FLY_SPEED = 14.0f;
    static constexpr float REINCARNATE_FLY_DISTANCE = 35.0f;
    static constexpr float REINCARNATE_INVINCIBLE_TIME = 3.0f;
    static constexpr float REINCARNATE_PLAYER_OFFSET = -15.0f;
    static constexpr float FIND_GROUND_MAX_Y_DIFF = 0.1f;
    static constexpr float FIND_GROUND_LENGTH = 10.0f;
    static constexpr float JUMP_DELAY = 0.2f;
    static constexpr float JUMP_DOWN_GROUND_TIME = 0.05f;
    static constexpr float JUMP_DOWN_AIR_TIME = 0.15f;
    static constexpr float JUMP_DOWN_SHAKE_AMOUNT = 1.0f;
    static constexpr const char* JUMP_DOWN_EXPLOSION_PATH = "Slamp_Impact";
    static constexpr int JUMP_DOWN_EXPLOSION_DAMAGE = 10;
    static constexpr float JUMP_DOWN_EXPLOSION_MIN_SPEED_OFFSET = 6.5f;
    static constexpr float JUMP_DOWN_EXPLOSION_MAX_SPEED_OFFSET = 10.0f;
    static constexpr float JUMP_DOWN_EXPLOSION_MIN_SCALE = 1.0f;
    static constexpr float JUMP_DOWN_EXPLOSION_MAX_SCALE = 2.0f;

    // Names that are not in the hero's table but that his steps use.
    // Run speed may change by this much a second.
    static constexpr float SPEED_CHANGE_RATE = 50.0f;
    // Vertical speed of a steered dash.
    static constexpr float DASH_STEER_SPEED = 15.0f;
    // A landing after this long in the air raises dust and thumps; a shorter one is a footstep.
    static constexpr float LANDING_AIR_TIME = 0.35f;
    static constexpr float SLAM_CAMERA_SHAKE_TIME = 0.25f;
    static constexpr float DEFAULT_FRICTION = 0.2f;
    static constexpr int DEFAULT_SENSOR_MASK = 36;
    static constexpr int INVINCIBLE_SENSOR_MASK = 308;
    static constexpr int REINCARNATE_COLLISION_MASK = 8;
    static constexpr const char* SHIELD_AURA = "Shield_FX";
    static constexpr const char* DASH_AURA = "Dash_FX";

    // Clip names by ActionType, and face clip names by FaceType.
    static const std::array<std::string_view, 15> actionNames;
    static const std::array<std::string_view, 4> faceNames;

    Player();
    ~Player() override;

    // --- the operations the hero kinds override, after the character's seven ---
    // The attack layer's clips: the base lists "Attack_Idle" and "Push"; a kind adds its attacks after them.
    virtual void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping);
    virtual bool HasDashShieldEffect() const;
    // Nothing calls it.
    virtual void GetRescued();
    virtual void SetActionType(ActionType type, bool force);
    // The event action of every layer; true when the event was the hero's own.
    virtual bool ProcessAnimationEvent(const std::string& name, const std::string& parameter);
    virtual void StartReincarnateDrop();
    // True once the drop's clip has ended.
    virtual bool UpdateReincarnateDrop(float dt);
    virtual bool CanAttackWhileDashing() const;
    // type 0: his own dash; 1: the helicopter dash. Nothing while a dash runs.
    virtual void StartDash(float time, int type);
    virtual void EndDash();
    // A kind's weapon logic, each step while he may attack.
    virtual void UpdateAttackControl(float dt);

    // --- the level-object and character operations ---
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void PostRun(float dt) override;
    void Update(float dt) override;
    void PostUpdate() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void InitAnimationExtraInfo(std::shared_ptr<const AnimationExtraInfo> info) override;
    void PostInit() override;
    void Unspawn() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    // A hero carried by the revival ship is alive.
    bool IsAlive() const override { return state != State::DIE; }
    void UpdateState(float dt) override;
    float GetUserMass() const override { return 1.0f; }
    // False while he is marked for unspawning.
    bool Die() override;

    // --- requests of the current frame; the next step acts on them ---
    void Jump();
    // The slam, or the drop through a one-way platform.
    void JumpDown();
    // Asked only when CanActiveDash.
    void Dash() { needDash = true; }
    // Steering of a dash: 1 up, -1 down, 0 level.
    void SetDashDir(int dir) { dashDir = dir; }

    // --- speed ---
    void SetTargetSpeed(float value) { targetSpeed = value; }
    float GetTargetSpeed() const { return targetSpeed; }
    void SetSpeed(float value) { speed = value; }
    float GetSpeed() const { return speed; }

    // --- queries ---
    State GetState() const { return state; }
    bool IsPlaying() const {
        return state == State::IDLE || state == State::MOVE || state == State::JUMP || state == State::DASH;
    }
    bool IsRunning() const { return state == State::MOVE; }
    bool IsJumping() const { return state == State::JUMP; }
    bool IsDashing() const { return state == State::DASH; }
    bool IsReincarnating() const { return state == State::REINCARNATE; }
    // How long the current dash has lasted; 0 when he is not dashing.
    float GetDashTime() const { return IsDashing() ? dashTime : 0.0f; }
    int GetDashType() const { return dashType; }
    // The state's enumerator name, "MOVE".
    std::string GetStateName() const;
    ReincarnateStep GetReincarnateStep() const { return reincarnateStep; }
    bool IsFastFalling() const { return isFastFalling; }
    bool IsIgnoringGround() const { return shouldIgnoreGround; }
    int GetAirJumpsLeft() const { return curAirJump; }

    // --- revival, as Game drives it ---
    void SetEnableReincarnate(bool value) { enableReincarnate = value; }
    bool ShouldCheckRevive() const { return IsReincarnating() && reincarnateStep == ReincarnateStep::CHECK_REVIVE; }
    bool HasBeenCaptured() const { return IsReincarnating() && reincarnateStep == ReincarnateStep::DONE_CAPTURED; }
    // -1 pending, 0 refused, 1 revive.
    void SetRevivableStatus(int value) { revivableStatus = value; }

    // --- hero switch ---
    // The run state of the hero he replaces: speed, dash energy, jump, invincibility and boosters.
    void CopyData(const Player& other);
    // The auras go back to the spawner (the replaced hero at a hero switch).
    void ClearEffect() { ReleaseEffects(); }
    void SetLockAttack(bool value) { lockAttack = value; }
    bool IsAttackLocked() const { return lockAttack; }

    // --- animation layers, melee hit boxes and their prediction (PlayerAnimation.cpp) ---
    // The attack layer plays the clip of that name; a name it does not have does nothing.
    void SetAttackName(const std::string& clipName, bool force);
    // A crate he touches: he shoves it aside when he is free to.
    void HitDestroyableObstacle();
    // Whether an enemy or breakable obstacle will be in the clip's hit boxes at its detection frame; false for a
    // clip without prediction data.
    bool CanDoMeleeAttack(std::string_view clipName);
    bool CanDoMeleeAttack(const MeleeAttackDetectInfo& info);
    // The attack layer's hit-box action: the hit-box bodies take the rectangles of the entry just reached.
    void UpdateAttackHitBoxes(const std::vector<HitBoxShapeInfo>& shapes);
    // A hit-box body's contact: the first step of it hits an enemy or breakable obstacle once.
    void HitBoxCollisionCheck(const physics::CollisionInfo& info);
    void MeleeAttackDetectCheck(physics::Body* other, float t);
    AnimatorLayerController* GetAttackActionController() const { return attackActionController.get(); }
    AnimatorLayerController* GetFaceActionController() const { return faceActionController.get(); }
    const std::vector<physics::Body*>& GetAttackHitBoxBodies() const { return attackHitBoxBodies; }
    const std::map<std::string, MeleeAttackDetectInfo, std::less<>>& GetMeleeAttackDetectInfos() const {
        return meleeAttackDetectInfos;
    }
    int GetAttackDamage() const { return attackDamage; }
    bool CanCancelAttack() const { return canCancelAttack; }

    // --- other operations ---
    void StartHelicopterDash(float time);
    // The body's x is held within [x - 100, x] while the environment changes.
    void BlockX(float x);
    void UnblockX();
    // True when 10 units of flat ground lie below him, whose heights differ by less than 0.1.
    bool CheckGround() const;
    // Whether his body meets another body: false only for the one-way platform he is passing through.
    bool ShouldCollideEnvironment(const physics::Body* other) const;

    // --- dash energy ---
    // Ignored while he dashes; filling the gauge makes him laugh.
    void IncDashValue(int value);
    float GetDashPercentage() const {
        return dashValueMax > 0 ? currentDashValue / static_cast<float>(dashValueMax) : 0.0f;
    }
    float GetDashValue() const { return currentDashValue; }
    void SetDashValue(float value) { currentDashValue = value; }
    int GetDashValueMax() const { return dashValueMax; }
    // A full dash gauge: a dash may start.
    bool CanActiveDash() const { return currentDashValue >= static_cast<float>(dashValueMax); }

    // The pooled flash effect coming back: its child "Particle" starts its effect over, ready for the next flash.
    static void ResetFlashPool(engine::SceneObject& node);

    // --- timed boosters: each start keeps the longer of the time left and the new time, and the new amount ---
    struct BoosterState {
        bool hasMedalLock = false;
        float medalLockRadius = 0.0f, medalLockSpeed = 0.0f, medalLockTime = 0.0f;
        bool hasSpeedBoost = false;
        float speedBoostAmount = 0.0f, speedBoostTime = 0.0f;
        bool isInFrenzy = false;
        float frenzyTime = 0.0f;
        bool hasMedalBonus = false;
        float medalBonusMuliplier = 1.0f, medalBonusTime = 0.0f, baseMedalMultiplier = 1.0f;
        bool hasDamageBonus = false;
        float damageBonusMuliplier = 1.0f, damageBonusTime = 0.0f;
    };
    BoosterState GetBoosterState() const;
    // The magnet: every medal within radius flies to him at speed.
    void StartMedalLock(float radius, float speed, float time);
    // Added to his run speed wherever he sets his own.
    void StartSpeedBoost(float amount, float time);
    // A full dash gauge at once, and again after every dash while it lasts; the icon flies in from where it was
    // picked up.
    void StartFrenzy(float time, engine::Vector3 pickupPosition);
    void StartMedalBonus(float multiplier, float time);
    // The run's own medal multiplier, bought before the run.
    void SetBaseMedalMultiplier(float multiplier) { baseMedalMultiplier = multiplier; }
    // What each collected medal is multiplied by: the run's base, times the medal booster's factor while it runs.
    float GetMedalBonusMuliplier() const;
    void StartDamageBonus(float multiplier, float time);
    // Every attack of his goes through it: the damage bonus rounds half to even.
    int GetFinalDamage(int damage) const;

    // --- invincibility ---
    void StartInvincible(float time);
    void StopInvincible();
    bool IsInvincible() const { return isInvincible; }
    float GetInvincibleTime() const { return invincibleTime; }
    // The auras he holds now: the bubble, or the streaks of his own dash (none once told to fade).
    engine::SceneObject* GetShieldEffect() const { return shieldEffect.Get(); }
    engine::SceneObject* GetDashEffect() const { return dashEffect.Get(); }

    // --- look and sound ---
    // Fades the material's "_MixRatio" in (type 0) or out (type 1) over time.
    void SetColorMix(float time, int type);
    void SetFaceType(FaceType type);
    void SetLaugh();
    void SetSurprised();
    void SetAngry();
    void PlaySFX(SoundDefine::CHARACTER type);
    void PlaySFX(const SoundDefine::SoundInfo& sound, SoundDefine::GroupName group);
    void PlaySFX(const SoundDefine::SoundInfoList& sounds, SoundDefine::GroupName group);
    // The animation event "PlaySound": "Footstep", or "Attack" for a shot.
    void PlaySound(const std::string& soundName);
    void SetLadder(LadderCtrler* value);
    AnimatorLayerController* GetActionController() const { return actionController.get(); }
    engine::Material* GetMaterial() const { return material.get(); }
    engine::SceneObject* GetHangPoint() const;
    engine::Animator* GetAnimator() const;

    // --- what every hero kind's weapon shares (PlayerAttack.cpp) ---
    // The wait every attack start obeys: the attack layer is not blending, no attack clip plays or the playing
    // one may be cut short, and he is not slamming down.
    bool CanStartAttack() const;
    // A target on the line from his position + detectOffset (both mirrored by his facing) range units ahead:
    // the first enemy or obstacle on it must be one he can hurt, so a rock hides whatever stands behind it.
    bool HasEnemiesInRange(physics::Vector2 detectOffset, float range) const;
    // The descendant of that name at any depth below his scene object, or none.
    engine::Transform* FindDescendant(std::string_view nodeName) const;
    // Where node is relative to his scene object, in world units (x and y).
    physics::Vector2 GetNodeOffset(const engine::Transform* node) const;
    // An effect of the spawner's placed under parent at its origin, unturned and unscaled; none when missing.
    engine::SceneObject* SpawnAttachedEffect(std::string_view effectName, engine::Transform* parent) const;
    // Gives a held effect back to the spawner and forgets it; nothing when the spawner retired it already.
    static void ReturnEffect(engine::Ref<engine::SceneObject>& effect);
    // Sets the trigger on the effect's animator (a muzzle flash's "Shoot"); nothing without one.
    static void TriggerEffect(engine::SceneObject* effect, std::string_view trigger);
    // A projectile of the named template at position, carrying his weapon's impact sound; none (and one log
    // line for that shot) when the template spawns something that is not a projectile.
    GunBullet* SpawnGunBullet(const std::string& templateName, physics::Vector2 at) const;
    // A random one of his shot sounds.
    void PlayShootSound();
    // The sound his weapon makes on an obstacle; empty without a sound pack.
    const SoundDefine::SoundInfo& GetImpactSound() const;

protected:
    // Changes the state with its exit and entry actions; nothing when it is the state already.
    void SetState(State newState, bool force = false);
    // type 0: a fall (walked off, a dash ending in the air, the revival drop); 1: a ground jump; 2: an air
    // jump; 3: a slam.
    void StartJump(int type);
    // His own run speed with a running speed boost.
    float RunSpeed() const { return speed + (hasSpeedBoost ? speedBoostAmount : 0.0f); }

    // Fields in their declared order.
    int dashValueMax = 0;
    float currentDashValue = 0.0f;
    float colorMixTime = 0.0f;
    float colorMixTimer = 0.0f;
    int colorMixType = 0;
    std::unique_ptr<AnimatorLayerController> actionController;
    std::unique_ptr<AnimatorLayerController> attackActionController;
    std::unique_ptr<AnimatorLayerController> faceActionController;
    int attackDamage = 1;
    std::map<std::string, int, std::less<>> attackNameMap;
    std::vector<physics::Body*> attackHitBoxBodies;
    std::vector<int> attackHitBoxShapeCounts;
    int numAttackHitBoxBodies = 0;
    std::map<std::string, MeleeAttackDetectInfo, std::less<>> meleeAttackDetectInfos;
    bool shouldDoMeleeAttack = false;
    int attackMask = DEFAULT_SENSOR_MASK;
    bool canCancelAttack = false;
    int defaultSensorMask = DEFAULT_SENSOR_MASK;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    float mass = 1.0f;
    float jumpHeight = 0.0f;
    int airJumpCount = 0;
    float airJumpHeight = 0.0f;
    int curAirJump = 0;
    float jumpDelayTimer = 0.0f;
    bool lockAttack = false;
    ReincarnateStep reincarnateStep = ReincarnateStep::NONE;
    float timer = 0.0f;
    bool enableReincarnate = true;
    int revivableStatus = -1;
    bool hasFallenOutOfScreen = false;
    float jumpStartY = 0.0f;
    float jumpTime = 0.0f;
    bool isFastFalling = false;
    bool shouldIgnoreGround = false;
    float ignoreGroundY = 0.0f;
    bool needJump = false;
    bool needJumpDown = false;
    State state = State::MOVE;
    int normalCollisionMask = 893;
    int invincibleCollisionMask = 573;
    int deadCollisionMask = 1;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Armature> armature;
    engine::Ref<engine::SceneObject> hangPointNode;
    bool needGoUpWhenSearchGround = false;
    bool isInvincible = false;
    float invincibleTime = 0.0f;
    bool hasMedalLock = false;
    float medalLockRadius = 0.0f;
    float medalLockSpeed = 0.0f;
    float medalLockTime = 0.0f;
    bool hasSpeedBoost = false;
    float speedBoostAmount = 0.0f;
    float speedBoostTime = 0.0f;
    bool isInFrenzy = false;
    float frenzyTime = 0.0f;
    bool hasMedalBonus = false;
    float medalBonusMuliplier = 1.0f;
    float medalBonusTime = 0.0f;
    float baseMedalMultiplier = 1.0f;
    bool hasDamageBonus = false;
    float damageBonusMuliplier = 1.0f;
    float damageBonusTime = 0.0f;
    bool needDash = false;
    int dashDir = 0;
    float dashDistance = 0.0f;
    float dashDropSpeedValue = 0.0f;
    float dashSpeed = 0.0f;
    int dashType = 0;
    float dashTime = 0.0f;
    float jumpDownSpeed = 0.0f;
    engine::Ref<engine::SceneObject> dustBurst;
    std::shared_ptr<const CharacterSoundpackDef> soundPack;
    engine::Ref<Spaceship> spaceship;
    physics::Vector2 airVelocity;
    engine::Ref<LadderCtrler> ladder;
    engine::Ref<engine::SceneObject> dashEffect;
    engine::Ref<engine::SceneObject> shieldEffect;
    engine::Color shieldColor = engine::Color::White();
    engine::Color shieldColor2 = engine::Color::White();

private:
    // One node of the skeleton as the template placed it, so that each new action starts from the same pose.
    struct SetupPoseEntry {
        engine::Ref<engine::SceneObject> node;
        engine::Vector3 position;
        float rotation = 0.0f;
        engine::Vector3 scale;
    };

    // The step of each state.
    void UpdateGroundState();
    void UpdateJumpState(float dt);
    void UpdateDieState(float dt);
    void UpdateReincarnateState(float dt);
    void UpdateDashState(float dt);
    void Land();
    void CheckJumpDownExplosion();
    void SpawnSlamImpact(physics::Vector2 explosionScale);
    void PlayLandingDust();
    void StopLandingDust();
    void UpdatePowerups(float dt);
    void UpdateShield();
    // An aura on him, set up in his shield colours at his middle.
    engine::SceneObject* SpawnAura(const char* templateName);
    // Told to fade out, and forgotten: it hands itself back.
    static void EndAura(engine::Ref<engine::SceneObject>& aura);
    void UpdateColorMix(float dt);
    void ApplyCollisionMask();
    void SpawnSpaceship();
    void ReleaseEffects();
    void LoadSoundPacks(bool load) const;
    void RestoreSetupPose();
    void AddClipInfo(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping, std::string_view clipName) const;

    std::vector<SetupPoseEntry> setupPose;
};
