/*
 * Runs three enemies that wait for the hero, as per-step state machines in UpdateState. The digger
 * and the hanger compare the hero's estimated arrival with their own timings to decide when to
 * start, while the hammer swinger goes by distance and drives a second body for its hammer head.
 * Set-up order matters: SetSceneNode finds the nodes that PostInit hides or reads, and
 * InitObjectDef must run before InitSectionProperties, which adds to the meetTime it has just set.
 * SyncPosition and PostUpdate then fit the pictures to the simulated state.
 */
#include "actors/Ambushers.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "actors/CombatRules.h"
#include "actors/EnemyRules.h"
#include "actors/HitBoxHolder.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Constants.h"
#include "physics/RayCastInfo.h"
#include "physics/Shape.h"

namespace {

using EnemyRules::ReadDefField;

// The tint a sprite's material multiplies it by.
constexpr const char* COLOR_PROPERTY = "_Color";

// Accepts null, so a scene object that lacks one of the looked-up children simply shows nothing
// for it.
void SetVisible(engine::SceneObject* node, bool visible) {
    if (node != nullptr) node->SetActive(visible);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Digger

void DiggerEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "meetTime", meetTime);
    ReadDefField(document, "digTimePerPile", digTimePerPile);
    ReadDefField(document, "riseTime", riseTime);
}

// Drops the node references and the raw material pointers together, since those materials belong
// to the renderers of the old piles. The timings stay as they are until InitObjectDef overwrites
// them.
void DiggerEnemy::Reset() {
    Character::Reset();
    state = State::UNDERGROUND;
    displayNodeOffsetY = prevDisplayNodeOffsetY = 0.0f;
    displayNode.Reset();
    groundMaskNode.Reset();
    dirtPileNodes.clear();
    dirtPileMaterials.clear();
    numDirtPiles = 0;
    curDirtPile = 0;
    timer = 0.0f;
    normalMask = NORMAL_MASK;
    riseMask = RISE_MASK;
}

// Collects the children of "Dirt" in child order, which is the order they are dug in. A null node
// empties the lists and leaves numDirtPiles at 0.
void DiggerEnemy::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
    groundMaskNode = node != nullptr ? node->FindChild("GroundMask") : nullptr;
    dirtPileNodes.clear();
    dirtPileMaterials.clear();
    if (engine::SceneObject* dirt = node != nullptr ? node->FindChild("Dirt") : nullptr) {
        for (std::size_t i = 0; i < dirt->ChildCount(); ++i) {
            engine::SceneObject* pile = dirt->Child(i);
            auto* renderer = pile->GetComponent<engine::SpriteRenderer>();
            // The two lists run in parallel: a pile without a renderer still gets a null material,
            // so that one index fits both.
            dirtPileNodes.emplace_back(pile);
            // Each pile fades in on a material of its own, so the other piles and diggers keep theirs.
            dirtPileMaterials.push_back(renderer != nullptr ? &renderer->GetMaterial() : nullptr);
        }
    }
    numDirtPiles = static_cast<int>(dirtPileNodes.size());
}

// The body stays disabled from here until the RISE transition in UpdateState, so nothing can touch
// the digger while it is buried.
void DiggerEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::DIGGER_BURIED, 1.0f, 0.0f);
    body->SetEnabled(false);
}

void DiggerEnemy::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* digger = dynamic_cast<const DiggerEnemyDef*>(&definition)) {
        meetTime = digger->meetTime;
        digTimePerPile = digger->digTimePerPile;
        riseTime = digger->riseTime;
    }
}

// The section's offset is added to the definition's meetTime, so this has to follow InitObjectDef,
// which would otherwise overwrite the sum.
void DiggerEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties);
}

void DiggerEnemy::PostInit() {
    SetVisible(displayNode.Get(), false);
    SetVisible(groundMaskNode.Get(), false);
    // No pile shows before it is dug, whatever state the scene object came back to its pool in.
    for (auto& pile : dirtPileNodes) SetVisible(pile.Get(), false);
}

void DiggerEnemy::SetDirection(int value) {
    direction = value;
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

// Hands DiggerMeets the whole cost of coming up, the rise as well as the piles, so more piles or a
// slower rise change the moment to start. Without an approach to judge, the digger stays buried.
bool DiggerEnemy::ShouldDig() const {
    const auto approach = EnemyRules::ApproachOf(position);
    return approach && EnemyRules::DiggerMeets(*approach, meetTime, riseTime, digTimePerPile, numDirtPiles);
}

engine::SceneObject* DiggerEnemy::GetDirtPile(int pile) const {
    if (pile < 0 || pile >= numDirtPiles) return nullptr;
    return dirtPileNodes[static_cast<std::size_t>(pile)].Get();
}

// Answers 0 both for an index out of range and for a pile without a material, so a caller cannot
// tell these from a pile that is fully transparent.
float DiggerEnemy::GetDirtPileAlpha(int pile) const {
    if (pile < 0 || pile >= numDirtPiles || dirtPileMaterials[static_cast<std::size_t>(pile)] == nullptr) return 0.0f;
    return dirtPileMaterials[static_cast<std::size_t>(pile)]->GetColor(COLOR_PROPERTY).a;
}

// Makes the pile current and restarts the shared timer with the dig time. An index past the last
// pile is harmless, because GetDirtPile and SetDigPileAlpha check the range; that happens when
// there are fewer than two piles.
void DiggerEnemy::StartDig(int pile) {
    curDirtPile = pile;
    timer = digTimePerPile;
    SetVisible(GetDirtPile(pile), true);
    SetDigPileAlpha(pile, 0.0f);
}

// Changes only the alpha and keeps the tint's other channels, by reading the colour, altering it
// and writing it back.
void DiggerEnemy::SetDigPileAlpha(int pile, float alpha) {
    if (pile < 0 || pile >= numDirtPiles) return;
    engine::Material* material = dirtPileMaterials[static_cast<std::size_t>(pile)];
    if (material == nullptr) return;
    engine::Color color = material->GetColor(COLOR_PROPERTY);
    color.a = alpha;
    material->SetColor(COLOR_PROPERTY, color);
}

// The game is told after the scale has changed, so that RefreshBody works on the new size.
void DiggerEnemy::ScaleRiseShape(float value) {
    if (body == nullptr) return;
    body->SetScale(value);
    if (Game* game = Game::Instance()) game->RefreshBody(body);
}

// Goes UNDERGROUND, DIG, RISE, IDLE, and afterwards switches between IDLE and FALL with ground
// contact. The last pile is kept for the rise: with four piles at 0.5 s and a rise of 1 s, piles 0
// to 2 take 1.5 s, pile 3 fades in during the rise, and the digger stands after about 2.5 s.
void DiggerEnemy::UpdateState(float dt) {
    switch (state) {
        case State::UNDERGROUND:
            if (ShouldDig()) {
                state = State::DIG;
                StartDig(0);
            }
            break;
        case State::DIG:
            timer -= dt;
            if (timer > 0.0f) {
                // Reached only with time left, so a dig time of zero never gets to this division.
                // With 0.5 s per pile and 0.2 s left, the alpha is 1 - 0.4 = 0.6.
                SetDigPileAlpha(curDirtPile, 1.0f - timer / digTimePerPile);
                break;
            }
            SetDigPileAlpha(curDirtPile, 1.0f);
            // True while the next pile is not the last one. With four piles, 0 leads to 1 and 1 to
            // 2, but after 2 the test is 3 < 3 and the rise begins.
            if (curDirtPile + 1 < numDirtPiles - 1) {
                StartDig(curDirtPile + 1);
                break;
            }
            // Up it comes: the hero and his shots can touch it now, and it does not budge while it rises.
            SetVisible(displayNode.Get(), true);
            SetVisible(groundMaskNode.Get(), true);
            if (body != nullptr) {
                body->SetEnabled(true);
                body->SetMask(riseMask);
                body->SetMass(0.0f);
            }
            ScaleRiseShape(MIN_RISE_SCALE);
            // Both offsets start at the full depth; if the previous one were left at 0,
            // SyncPosition would show the digger above ground for a moment and then sliding down.
            displayNodeOffsetY = prevDisplayNodeOffsetY = GetTopOffset();
            StartDig(curDirtPile + 1);
            // Must come after StartDig, which has just set the timer to the dig time; the last
            // pile fades over the rise instead.
            timer = riseTime;
            state = State::RISE;
            break;
        case State::RISE:
            prevDisplayNodeOffsetY = displayNodeOffsetY;
            timer -= dt;
            if (timer > 0.0f) {
                // The share of the rise still to go, from 1 down to 0. At 0.25 the pile's alpha
                // and the body's scale are 0.75, and the picture is sunk by a quarter of the top
                // offset. Early on the scale is held at MIN_RISE_SCALE.
                const float a = timer / riseTime;
                SetDigPileAlpha(curDirtPile, 1.0f - a);
                ScaleRiseShape(std::max(1.0f - a, MIN_RISE_SCALE));
                displayNodeOffsetY = a * GetTopOffset();
                break;
            }
            // The step that ends the rise sets the exact final values, because the timer seldom
            // lands on zero. Mass, mask and gravity then turn the digger into an ordinary standing
            // body that can fall.
            SetDigPileAlpha(curDirtPile, 1.0f);
            displayNodeOffsetY = 0.0f;
            ScaleRiseShape(1.0f);
            if (body != nullptr) {
                body->SetMass(1.0f);
                body->SetMask(normalMask);
                body->SetGravityScale(1.0f);
            }
            for (auto& pile : dirtPileNodes) SetVisible(pile.Get(), false);
            state = State::IDLE;
            break;
        case State::IDLE:
            // The last rise step left the previous offset above 0 so that the picture could glide
            // the rest of the way; clearing it here stops SyncPosition from repeating that glide.
            displayNodeOffsetY = prevDisplayNodeOffsetY = 0.0f;
            if (!groundContact) state = State::FALL;
            break;
        case State::FALL:
            if (groundContact) state = State::IDLE;
            break;
    }
}

// Blends the depth between the last two steps, so the rise looks smooth when frames and steps do
// not coincide. From 0.6 to 0.4 at a ratio of 0.5 the picture is drawn 0.5 below its place. Only
// the display node moves, not the body.
void DiggerEnemy::SyncPosition(float ratio) {
    LevelObject::SyncPosition(ratio);
    engine::SceneObject* display = displayNode.Get();
    if (display == nullptr) return;
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    const float sunk = prevDisplayNodeOffsetY + (displayNodeOffsetY - prevDisplayNodeOffsetY) * r;
    display->GetTransform().SetLocalPosition({0.0f, -sunk, 0.0f});
}

void DiggerEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHero(*this, info);
}

// ---------------------------------------------------------------------------------------------------------------
// Hanger

void HangerEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "meetTime", meetTime);
    ReadDefField(document, "downStartSpeed", downStartSpeed);
    ReadDefField(document, "minDownTime", minDownTime);
    ReadDefField(document, "upSpeed", upSpeed);
    ReadDefField(document, "stopTime", stopTime);
    ReadDefField(document, "groundOffset", groundOffset);
}

void HangerEnemy::Reset() {
    Character::Reset();
    state = State::IDLE;
    hasDetectedGround = false;
    groundHeight = 0.0f;
    accel = 0.0f;
    timer = 0.0f;
    ropeNode.Reset();
}

void HangerEnemy::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    ropeNode = node != nullptr ? node->FindChild("Rope") : nullptr;
}

void HangerEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f, 0.0f);
}

void HangerEnemy::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* hanger = dynamic_cast<const HangerEnemyDef*>(&definition)) {
        meetTime = hanger->meetTime;
        downStartSpeed = hanger->downStartSpeed;
        minDownTime = hanger->minDownTime;
        upSpeed = hanger->upSpeed;
        stopTime = hanger->stopTime;
        groundOffset = hanger->groundOffset;
    }
}

void HangerEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties);
}

// Needs the final spawn position: startPosition is where the climb ends and where the rope's upper
// end is reckoned from. The height is the distance from the position down to the body's bottom, as
// a positive number when the bottom offset is negative.
void HangerEnemy::PostInit() {
    startPosition = position;
    height = -GetBottomOffset();
}

// Casts straight down from the hanger to the bottom of the screen, against the environment only.
// The flag is set first, so the search runs once per spawn even if it finds nothing; the ground
// height is then 0.
void HangerEnemy::DetectGround() {
    hasDetectedGround = true;
    groundHeight = 0.0f;
    Game* game = Game::Instance();
    if (game == nullptr) return;
    physics::RayCastInfo hit;
    if (game->RayCast(position, {position.x, game->GetScreenBottom()}, Game::ENVIRONMENT, hit)) {
        groundHeight = hit.point.y;
    }
}

// Works out a constant deceleration that uses up downStartSpeed in the time left before the
// meeting. With arrival in 1.2 s, a meetTime of 0.2 and a speed of 10, t is 1 and accel is 10, a
// drop of 5 units. The value is stored even when the final answer is false, and is recomputed on
// the next try.
bool HangerEnemy::ShouldGoDown() {
    const auto approach = EnemyRules::ApproachOf(position);
    if (!approach) return false;
    const std::optional<float> arrival = EnemyRules::ArrivalTime(*approach);
    if (!arrival) return false;
    // The drop slows to rest over this long; a drop with no time to slow down in never starts.
    const float t = std::max(*arrival - meetTime, minDownTime);
    // Written as a negation so that NaN is refused along with zero and negative times, before t is
    // used as a divisor.
    if (!(t > 0.0f)) return false;
    accel = downStartSpeed / t;
    // The last argument is the free drop: from 8 with ground at 1, a height of 0.5 and a
    // groundOffset of 0.5, it is 6.
    return EnemyRules::HangerMeets(*approach, meetTime, minDownTime, downStartSpeed,
                                   position.y - groundHeight - height - groundOffset);
}

// Goes IDLE, DOWN, STAY, UP once and never returns to IDLE; the climb ends in MarkUnspawn.
void HangerEnemy::UpdateState(float dt) {
    switch (state) {
        case State::IDLE:
            if (!hasDetectedGround) DetectGround();
            if (ShouldGoDown()) {
                SetVelocity({0.0f, -downStartSpeed});
                state = State::DOWN;
            }
            break;
        case State::DOWN: {
            const float vy = GetVelocity().y;
            // Still falling and clear of the ground, so the upward acceleration is set again. Once
            // the speed reaches zero or turns upwards, or the ground is touched, the drop is over.
            if (vy < 0.0f && !groundContact) {
                if (body != nullptr) body->SetAccel({0.0f, accel});
                break;
            }
            // Clears the force before the velocity is zeroed, so the braking does not go on and
            // lift the hanger during its stay.
            if (body != nullptr) body->ClearForce();
            SetVelocity({0.0f, 0.0f});
            timer = stopTime;
            state = State::STAY;
            break;
        }
        case State::STAY:
            SetVelocity({0.0f, 0.0f});
            timer -= dt;
            if (timer < 0.0f) state = State::UP;
            break;
        case State::UP:
            if (position.y >= startPosition.y) {
                MarkUnspawn();
                break;
            }
            SetVelocity({0.0f, upSpeed});
            break;
    }
}

// Stretches the rope from the hanger up to its start height and centres it halfway. Started at 8
// and shown at 5, the rope is 3 long and sits 1.5 up. It uses displayPosition rather than
// position, to match what is drawn, and the length never goes below 1.
void HangerEnemy::SyncPosition(float ratio) {
    LevelObject::SyncPosition(ratio);
    engine::SceneObject* rope = ropeNode.Get();
    if (rope == nullptr) return;
    const float length = std::max(startPosition.y - displayPosition.y, 1.0f);
    engine::Transform& t = rope->GetTransform();
    t.SetLocalPosition({0.0f, length * 0.5f, 0.0f});
    engine::Vector3 s = t.LocalScale();
    s.y = length;
    t.SetLocalScale(s);
}

void HangerEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHero(*this, info);
}

// ---------------------------------------------------------------------------------------------------------------
// Hammer swinger

void HammerSwingerEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "swingWaitTime", swingWaitTime);
    ReadDefField(document, "swingMaxDistance", swingMaxDistance);
    ReadDefField(document, "swingMaxDistanceTime", swingMaxDistanceTime);
    ReadDefField(document, "hammerRadius", hammerRadius);
}

void HammerSwingerEnemy::Reset() {
    Character::Reset();
    isInvincible = false;
    hitObjectTracker.Reset();
    hitObject = nullptr;
    hammerBody = nullptr;
    chainRenderer.Reset();
    animator.Reset();
    displayNode.Reset();
    state = State::IDLE;
    timer = 0.0f;
    swingAnimStateHash = engine::Animator::StringToHash("Swing");
}

// Each lookup depends on the one before, so without a display node there is no chain, and without
// a tracker no hammer head. The hitObject pointer is raw and comes from the tracker, so it is
// replaced whenever the node is.
void HammerSwingerEnemy::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    animator = node != nullptr ? node->GetComponent<engine::Animator>() : nullptr;
    displayNode = EnemyRules::FindDisplay(node);
    engine::SceneObject* chain = displayNode ? displayNode->FindChild("Chain") : nullptr;
    chainRenderer = chain != nullptr ? chain->GetComponent<engine::LineRenderer>() : nullptr;
    HitObjectTrackerHolder* tracker = node != nullptr ? node->GetComponent<HitObjectTrackerHolder>() : nullptr;
    hitObjectTracker = tracker;
    hitObject = tracker != nullptr ? tracker->GetHitObject() : nullptr;
}

void HammerSwingerEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f);
}

void HammerSwingerEnemy::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* swinger = dynamic_cast<const HammerSwingerEnemyDef*>(&definition)) {
        swingWaitTime = swinger->swingWaitTime;
        swingMaxDistance = swinger->swingMaxDistance;
        swingMaxDistanceTime = swinger->swingMaxDistanceTime;
        hammerRadius = swinger->hammerRadius;
    }
}

// Adds the head's offset from the scene node to the simulated position, rather than taking the
// head's world position, because the node may be drawn away from the simulation. With position
// (10, 2), node (9.8, 2) and head (11.8, 3), the result is (12, 3). Without a head or node it is
// the swinger's own position.
physics::Vector2 HammerSwingerEnemy::HitObjectWorldPosition() const {
    const engine::SceneObject* node = sceneNode.Get();
    if (hitObject == nullptr || node == nullptr) return position;
    const engine::Vector3 head = hitObject->Position();
    const engine::Vector3 own = node->GetTransform().Position();
    return {position.x + head.x - own.x, position.y + head.y - own.y};
}

// Needs the head from SetSceneNode and hammerRadius from InitObjectDef. It builds a separate body
// for the head, a box of twice the radius on a side, which starts disabled and is switched on only
// during a swing.
void HammerSwingerEnemy::PostInit() {
    hitObjectPosition = HitObjectWorldPosition();
    if (engine::LineRenderer* chain = chainRenderer.Get(); chain != nullptr && hitObject != nullptr) {
        chain->SetPosition(1, hitObject->LocalPosition());
    }

    Game* game = Game::Instance();
    if (game == nullptr) return;
    hammerBody = game->GetBody();
    if (hammerBody == nullptr) return;
    hammerBody->Setup();
    if (physics::Shape* shape = game->GetShape()) {
        shape->SetupBox({-hammerRadius, -hammerRadius}, {hammerRadius, hammerRadius}, 0.0f);
        hammerBody->AddShape(shape);
    }
    hammerBody->Init(hitObjectPosition);
    CombatRules::Apply(*hammerBody, CombatRules::SWINGING_HAMMER);
    hammerBody->SetStatic(true);
    hammerBody->SetEnabled(false);
    hammerBody->SetSensor(true);
    hammerBody->SetUserData(static_cast<LevelObject*>(this));
    // The callback captures this, so the body must not stay in the game after the swinger is gone;
    // Unspawn takes it out.
    hammerBody->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { HammerCollisionCheck(info); });
    game->AddBody(hammerBody);
}

// Clearing the pointer after the removal keeps a second call from removing the same body twice.
void HammerSwingerEnemy::Unspawn() {
    LevelObject::Unspawn();
    if (hammerBody != nullptr) {
        if (Game* game = Game::Instance()) game->RemoveBody(hammerBody);
        hammerBody = nullptr;
    }
}

bool HammerSwingerEnemy::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)damage;
    (void)info;
    if (isInvincible) return false;
    // Die answers false for one already marked, so a second shot of the same step counts no second kill.
    return Die();
}

void HammerSwingerEnemy::SetDirection(int value) {
    direction = value;
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

// The reach is longer to the left of the swinger, where a hero running right is closing in. With a
// distance of 3, a time of 0.3 and a hero speed of 5, it swings at up to 4.5 on that side but only
// 3 on the other.
bool HammerSwingerEnemy::ShouldAttack(physics::Vector2 heroPosition) const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerPlaying()) return false;
    // Only a hero on its own level: even a little higher or lower is out of the swing's plane.
    if (!(std::abs(heroPosition.y - position.y) < physics::Constants::EPSILON)) return false;
    const float d = position.x - heroPosition.x;
    if (d > 0.0f) return d <= swingMaxDistance + game->GetPlayerTargetSpeed() * swingMaxDistanceTime;
    return -d <= swingMaxDistance;
}

// The one place that pairs the swing with its side effects: however ATTACK ends, the hammer goes
// off and shots count again. Asking for the current state does nothing, so the "Swing" trigger is
// not sent twice.
void HammerSwingerEnemy::SetState(State next) {
    if (next == state) return;
    if (state == State::ATTACK) {
        if (hammerBody != nullptr) hammerBody->SetEnabled(false);
        isInvincible = false;
    }
    state = next;
    if (state == State::ATTACK) {
        if (engine::Animator* machine = animator.Get()) machine->SetTrigger("Swing");
        isInvincible = true;
    }
}

void HammerSwingerEnemy::UpdateState(float dt) {
    const Game* game = Game::Instance();
    const bool hasHero = game != nullptr && game->HasPlayer();
    const physics::Vector2 hero = hasHero ? game->GetPlayerPosition() : position;
    switch (state) {
        case State::IDLE:
            // Facing is updated only in IDLE, so a swing keeps the direction it began with. A hero
            // at exactly the same x counts as being on the right.
            if (hasHero) SetDirection(hero.x < position.x ? -1 : 1);
            if (!groundContact) {
                SetState(State::FALL);
                break;
            }
            if (timer > 0.0f) timer -= dt;
            if (timer <= 0.0f && ShouldAttack(hero)) {
                // Set as the swing starts but counted down only in IDLE, so swingWaitTime is a
                // pause after the swing rather than the time from one start to the next.
                timer = swingWaitTime;
                SetState(State::ATTACK);
            }
            break;
        case State::ATTACK: {
            const HitObjectTrackerHolder* tracker = hitObjectTracker.Get();
            const bool canHit = tracker != nullptr && tracker->isEnabled;
            // The tracker's isEnabled decides in which part of the swing the head can hit. Without
            // a tracker the swing plays but the hammer stays off.
            if (hammerBody != nullptr) hammerBody->SetEnabled(canHit);
            if (canHit && hammerBody != nullptr) {
                const physics::Vector2 head = HitObjectWorldPosition();
                if (head.x != hitObjectPosition.x || head.y != hitObjectPosition.y) {
                    hitObjectPosition = head;
                    hammerBody->SetPosition(head);
                }
            }
            engine::Animator* machine = animator.Get();
            // Without a state machine there is no swing to wait for: it ends at once rather than never.
            bool ended = machine == nullptr;
            if (machine != nullptr) {
                const engine::AnimatorStateInfo current = machine->GetCurrentAnimatorStateInfo(0);
                // The name is checked as well as the time, because just after the trigger the
                // machine may still be in its former state, whose finished time would end the
                // swing at once.
                ended = current.shortNameHash == swingAnimStateHash && current.normalizedTime >= 1.0f;
                if (ended) machine->SetTrigger("Idle");
            }
            if (ended) SetState(groundContact ? State::IDLE : State::FALL);
            break;
        }
        case State::FALL:
            if (groundContact) SetState(State::IDLE);
            break;
    }
}

// Runs in every state, not just ATTACK, so the end of the chain stays on the head while the
// swinger is at rest too.
void HammerSwingerEnemy::PostUpdate() {
    LevelObject::PostUpdate();
    if (engine::LineRenderer* chain = chainRenderer.Get(); chain != nullptr && hitObject != nullptr &&
                                                           sceneNode.Get() != nullptr) {
        chain->SetPosition(1, hitObject->LocalPosition());
    }
}

void HammerSwingerEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    // Swinging or not: the swing only keeps its shots off, not an invincible hero's touch.
    EnemyRules::TouchHero(*this, info);
}

// Called for the hammer's body only. Unlike the touch in CollisionCheck, an invincible hero is
// simply ignored here, and the swinger comes to no harm from him.
void HammerSwingerEnemy::HammerCollisionCheck(const physics::CollisionInfo& info) {
    Player* hero = CombatRules::TouchedHero(info);
    if (hero == nullptr || hero->IsInvincible() || !hero->IsAlive()) return;
    if (Game* game = Game::Instance()) game->KillPlayer();
}
