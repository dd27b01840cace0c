#include <algorithm>

#include "actors/LadderCtrler.h"
#include "actors/Player.h"
#include "actors/Spaceship.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"

// The hero's three animation layers (actions, attacks, face), the clips that follow one another, and his melee
// hit boxes: bodies that the attack clips switch and size frame by frame, and the prediction that tells a
// close-combat hero whether an attack started now would meet anything.

namespace {

// A hit-box body's mask: enemies and every obstacle.
constexpr int HIT_BOX_MASK = Game::ENEMY | Game::OBSTACLE_NON_DESTROYABLE | Game::OBSTACLE_DESTROYABLE;
// Pooled shapes cannot be flat; this one waits, switched off, for its first rectangle.
constexpr float PLACEHOLDER_BOX = 0.01f;

}  // namespace

void Player::AddClipInfo(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping, std::string_view clipName) const {
    const auto found = mapping.find(clipName);
    clipInfos.push_back({std::string(clipName), found != mapping.end() ? found->second : nullptr});
}

void Player::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    AddClipInfo(clipInfos, mapping, "Attack_Idle");
    AddClipInfo(clipInfos, mapping, "Push");
}

void Player::InitAnimationExtraInfo(std::shared_ptr<const AnimationExtraInfo> info) {
    LevelObject::InitAnimationExtraInfo(std::move(info));
    ClipExtraInfoMap mapping;
    if (animationExtraInfo) {
        for (const AnimationClipExtraInfo& clip : animationExtraInfo->clips) mapping.emplace(clip.name, &clip);
    }
    const auto events = [this](const std::string& name, const std::string& parameter) {
        return ProcessAnimationEvent(name, parameter);
    };

    // The action layer: one clip per action.
    ClipInfos actions;
    for (std::string_view clipName : actionNames) AddClipInfo(actions, mapping, clipName);
    actionController = std::make_unique<AnimatorLayerController>(animator.Get(), 0, std::move(actions));
    actionController->SetCallEventAction(events);

    // The attack layer: the kind's weapon clips, found by name.
    ClipInfos attacks;
    PopulateAttackClipInfos(attacks, mapping);
    attackNameMap.clear();
    for (std::size_t id = 0; id < attacks.size(); ++id) attackNameMap.emplace(attacks[id].animName, static_cast<int>(id));
    attackActionController = std::make_unique<AnimatorLayerController>(animator.Get(), 1, attacks);
    attackActionController->SetCallEventAction(events);

    // The face layer only where the figure is detailed enough to show one.
    faceActionController.reset();
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL) > 0) {
        ClipInfos faces;
        for (std::string_view clipName : faceNames) AddClipInfo(faces, mapping, clipName);
        faceActionController = std::make_unique<AnimatorLayerController>(animator.Get(), 2, std::move(faces));
        faceActionController->SetCallEventAction(events);
    }

    // Melee data of every attack clip that has extra data, in id order.
    meleeAttackDetectInfos.clear();
    attackHitBoxShapeCounts.clear();
    numAttackHitBoxBodies = 0;
    for (const AnimatorLayerController::ClipInfo& attack : attacks) {
        const AnimationClipExtraInfo* clip = attack.extraInfo;
        if (clip == nullptr) continue;

        // What the clip's boxes cover at its detection frame, and when they are there.
        const int detectFrame = clip->GetIntProperty("MeleeDetectFrame", -1);
        const AnimationClipHitBoxInfo* detect = detectFrame >= 0 ? clip->GetHitBoxInfoAtFrame(detectFrame) : nullptr;
        if (detect != nullptr && !detect->shapes.empty()) {
            MeleeAttackDetectInfo detectInfo;
            detectInfo.min = detect->shapes.front().min;
            detectInfo.max = detect->shapes.front().max;
            for (const HitBoxShapeInfo& shape : detect->shapes) {
                detectInfo.min = {std::min(detectInfo.min.x, shape.min.x), std::min(detectInfo.min.y, shape.min.y)};
                detectInfo.max = {std::max(detectInfo.max.x, shape.max.x), std::max(detectInfo.max.y, shape.max.y)};
            }
            const float fps = static_cast<float>(clip->fps);
            detectInfo.hitTime = clip->fps != 0 ? static_cast<float>(detectFrame) / fps : 0.0f;
            // Whole seconds: a clip whose boxes come within its first second counts as striking at once.
            const int firstFrame = clip->hitBoxes.empty() ? 0 : clip->hitBoxes.front().frame;
            detectInfo.prepareTime = clip->fps != 0 ? static_cast<float>(firstFrame / clip->fps) : 0.0f;
            meleeAttackDetectInfos[clip->name] = detectInfo;
        }

        // Enough bodies, and shapes on each, for the busiest entry of any attack clip.
        for (const AnimationClipHitBoxInfo& entry : clip->hitBoxes) {
            std::vector<int> perBody;
            for (const HitBoxShapeInfo& shape : entry.shapes) {
                if (shape.bodyId < 0) continue;
                if (shape.bodyId >= static_cast<int>(perBody.size())) perBody.resize(static_cast<std::size_t>(shape.bodyId) + 1, 0);
                ++perBody[static_cast<std::size_t>(shape.bodyId)];
            }
            numAttackHitBoxBodies = std::max(numAttackHitBoxBodies, static_cast<int>(perBody.size()));
            attackHitBoxShapeCounts.resize(static_cast<std::size_t>(numAttackHitBoxBodies), 0);
            for (std::size_t b = 0; b < perBody.size(); ++b) {
                attackHitBoxShapeCounts[b] = std::max(attackHitBoxShapeCounts[b], perBody[b]);
            }
        }
    }

    // The hit-box bodies: sensors that follow him and wait, switched off, for an attack clip's rectangles.
    attackHitBoxBodies.clear();
    if (Game* game = Game::Instance()) {
        for (int b = 0; b < numAttackHitBoxBodies; ++b) {
            physics::Body* hitBox = game->GetBody();
            if (hitBox == nullptr) break;
            hitBox->Setup();
            hitBox->SetEnabled(false);
            for (int s = 0; s < attackHitBoxShapeCounts[static_cast<std::size_t>(b)]; ++s) {
                physics::Shape* shape = game->GetShape();
                if (shape == nullptr) break;
                shape->SetupBox({0.0f, 0.0f}, {PLACEHOLDER_BOX, PLACEHOLDER_BOX}, 0.0f);
                shape->SetEnabled(false);
                hitBox->AddShape(shape);
            }
            hitBox->Init(position);
            hitBox->SetUserData(this);
            hitBox->SetCategory(Game::BULLET);
            hitBox->SetMask(HIT_BOX_MASK);
            hitBox->SetStatic(false);
            hitBox->SetGravityScale(0.0f);
            hitBox->SetSensor(true);
            hitBox->SetEnabled(false);
            hitBox->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { HitBoxCollisionCheck(info); });
            game->AddBody(hitBox);
            attackHitBoxBodies.push_back(hitBox);
        }
    }
    if (!attackHitBoxBodies.empty()) {
        attackActionController->SetUpdateHitBoxesAction(
            [this](const std::vector<HitBoxShapeInfo>& shapes) { UpdateAttackHitBoxes(shapes); });
    }

    SetActionType(ActionType::RUN, false);
    SetAttackName("Attack_Idle", false);
    SetFaceType(FaceType::NORMAL);
}

void Player::SetActionType(ActionType type, bool force) {
    if (actionController) actionController->Play(static_cast<int>(type), force);
}

void Player::SetAttackName(const std::string& clipName, bool force) {
    if (!attackActionController) return;
    const auto found = attackNameMap.find(clipName);
    if (found != attackNameMap.end()) attackActionController->Play(found->second, force);
}

bool Player::ProcessAnimationEvent(const std::string& name, const std::string& parameter) {
    if (name == "CanCancelAttack") {
        canCancelAttack = true;
        return true;
    }
    if (name == "PlaySound") {
        PlaySound(parameter);
        return true;
    }
    return false;
}

void Player::Update(float dt) {
    LevelObject::Update(dt);
    UpdateColorMix(dt);
    bool changed = false;
    if (actionController) {
        actionController->Update(changed);
        // Each action starts from the skeleton's own pose, so nothing of the last one lingers.
        if (changed) RestoreSetupPose();
    }
    if (attackActionController) {
        attackActionController->Update(changed);
        // A new attack starts clean: its own damage, no box of the last one, and not yet cancellable.
        if (changed) {
            attackDamage = attackActionController->GetIntProperty("Damage", 1);
            for (physics::Body* hitBox : attackHitBoxBodies) hitBox->SetEnabled(false);
            canCancelAttack = false;
        }
    }
    if (faceActionController) faceActionController->Update(changed);
}

void Player::PostUpdate() {
    LevelObject::PostUpdate();

    // An action clip that ended hands over to the one that follows it.
    if (actionController) {
        actionController->PostUpdate();
        if (actionController->IsAtEndAnimation()) {
            switch (static_cast<ActionType>(actionController->GetCurrentClipId())) {
                case ActionType::JUMP: SetActionType(ActionType::FALL, false); break;
                case ActionType::LAND:
                case ActionType::SLAM_LAND:
                    SetActionType(state == State::IDLE ? ActionType::IDLE : ActionType::RUN, false);
                    break;
                case ActionType::SLAM_JUMP: SetActionType(ActionType::SLAM_FALL, false); break;
                case ActionType::REVIVE:
                    SetActionType(ActionType::UFO_LOCK, false);
                    PlaySFX(SoundDefine::CHARACTER::ANGRY);
                    break;
                default: break;
            }
        }
    }
    // An attack that ended goes back to holding the weapon.
    if (attackActionController) {
        attackActionController->PostUpdate();
        if (attackActionController->IsAtEndAnimation() && attackActionController->GetCurrentClipId() > 0) {
            SetAttackName("Attack_Idle", false);
        }
    }
    if (faceActionController) {
        faceActionController->PostUpdate();
        if (faceActionController->IsAtEndAnimation() &&
            faceActionController->GetCurrentClipId() != static_cast<int>(FaceType::NORMAL)) {
            SetFaceType(FaceType::NORMAL);
        }
    }

    // Carriers follow the hero on screen.
    if (IsDashing() && dashType == 1) {
        if (LadderCtrler* held = ladder.Get()) {
            held->SyncPosition(displayPosition.x, displayPosition.y);
            if (engine::Transform* t = GetTransform()) {
                const engine::Vector3 shown{displayPosition.x, displayPosition.y, 0.0f};
                if (engine::SceneObject* hang = hangPointNode.Get()) {
                    t->SetLocalPosition(shown);
                    const physics::Vector2 grip = held->GetHangPosition();
                    const engine::Vector3 hangAt = hang->GetTransform().Position();
                    t->SetLocalPosition({grip.x + shown.x - hangAt.x, grip.y + shown.y - hangAt.y, 0.0f});
                } else {
                    const physics::Vector2 attach = held->GetPlayerPosition();
                    t->SetPosition({attach.x, attach.y, 0.0f});
                }
            }
        }
    }
    if (IsReincarnating() && reincarnateStep == ReincarnateStep::FLY) {
        if (Spaceship* ship = spaceship.Get()) ship->SetPositon(displayPosition.x, displayPosition.y);
    }
}

// --- melee ---

void Player::HitDestroyableObstacle() {
    if (state != State::IDLE && state != State::MOVE && state != State::JUMP) return;
    if (!attackActionController || attackActionController->IsInTransition()) return;
    if (attackActionController->GetCurrentClipId() < 1 || canCancelAttack) SetAttackName("Push", true);
}

void Player::UpdateAttackHitBoxes(const std::vector<HitBoxShapeInfo>& shapes) {
    for (physics::Body* hitBox : attackHitBoxBodies) hitBox->SetEnabled(false);
    // The rectangles of one body stand together: the first switches it on with all its shapes off, and each
    // takes the next shape of it.
    int previousBody = -1;
    int shapeIndex = 0;
    for (const HitBoxShapeInfo& rectangle : shapes) {
        if (rectangle.bodyId < 0 || rectangle.bodyId >= static_cast<int>(attackHitBoxBodies.size())) continue;
        physics::Body* hitBox = attackHitBoxBodies[static_cast<std::size_t>(rectangle.bodyId)];
        if (rectangle.bodyId != previousBody) {
            previousBody = rectangle.bodyId;
            hitBox->SetEnabled(true);
            hitBox->SetAllShapeEnabled(false);
            shapeIndex = 0;
        } else {
            ++shapeIndex;
        }
        if (shapeIndex >= hitBox->GetNumShapes()) continue;
        hitBox->UpdateShapeBox(shapeIndex, rectangle.min, rectangle.max);
        hitBox->SetShapeEnabled(shapeIndex, true);
    }
}

void Player::HitBoxCollisionCheck(const physics::CollisionInfo& info) {
    // One hit per overlap: only the step the contact begins.
    if (info.existingTime != 0.0f || info.other == nullptr) return;
    const int category = info.other->GetCategory();
    if ((category & Game::OBSTACLE_DESTROYABLE) == 0 && category != Game::ENEMY) return;
    auto* target = static_cast<LevelObject*>(info.other->GetUserData());
    if (target == nullptr) return;
    target->GetHit(GetFinalDamage(attackDamage), info);
}

bool Player::CanDoMeleeAttack(std::string_view clipName) {
    const auto found = meleeAttackDetectInfos.find(clipName);
    return found != meleeAttackDetectInfos.end() && CanDoMeleeAttack(found->second);
}

bool Player::CanDoMeleeAttack(const MeleeAttackDetectInfo& info) {
    shouldDoMeleeAttack = false;
    // A clip slower than a second to its first box cannot be predicted.
    if (info.prepareTime > 0.0f) return false;
    Game* game = Game::Instance();
    if (game == nullptr || body == nullptr) return false;
    game->QueryMovingRect(position + info.min, position + info.max, body->GetVelocity(), info.hitTime,
                          [this](physics::Body* other, float t) { MeleeAttackDetectCheck(other, t); });
    return shouldDoMeleeAttack;
}

void Player::MeleeAttackDetectCheck(physics::Body* other, float t) {
    (void)t;
    if (shouldDoMeleeAttack || other == nullptr) return;
    if ((other->GetCategory() & attackMask) == 0) return;
    // A dead enemy still lying there is no reason to strike.
    auto* owner = static_cast<LevelObject*>(other->GetUserData());
    if (auto* character = dynamic_cast<Character*>(owner); character != nullptr && !character->IsAlive()) return;
    shouldDoMeleeAttack = true;
}
