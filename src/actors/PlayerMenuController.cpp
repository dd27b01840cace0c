/*
 * Runs the face layer of a hero in the menu. Awake has to come first, as it finds the animator,
 * builds the face controller and loads the laugh sounds; Update and LateUpdate then step that
 * controller. OnDestroy gives back the pack that Awake loaded.
 */
#include "actors/PlayerMenuController.h"

#include "actors/AnimatorLayerController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "generation/Armature.h"
#include "progression/SoundMgr.h"

namespace {
constexpr int FACE_LAYER = 2;
}

PlayerMenuController::PlayerMenuController() = default;
// Defined here because the unique_ptr needs the complete AnimatorLayerController to delete it, and
// the header only declares that class.
PlayerMenuController::~PlayerMenuController() = default;

void PlayerMenuController::Awake() {
    Armature* skeleton = Owner().GetComponentInChildren<Armature>(true);
    armature = skeleton;
    animator = skeleton != nullptr ? skeleton->GetAnimator() : nullptr;
    std::vector<AnimatorLayerController::ClipInfo> faces;
    for (std::string_view clipName : Player::faceNames) faces.push_back({std::string(clipName), nullptr});
    faceController = std::make_unique<AnimatorLayerController>(animator.Get(), FACE_LAYER, std::move(faces));
    // His laugh must be ready for the first tap.
    laughPack = "Player_" + Owner().Name() + "_Laugh";
    SoundMgr::Instance().LoadSoundPack(laughPack);
}

void PlayerMenuController::OnDestroy() {
    // The name also tells whether a pack is held: it is empty before Awake and after the first
    // OnDestroy, so nothing is unloaded twice.
    if (!laughPack.empty()) SoundMgr::Instance().UnloadSoundPack(laughPack);
    laughPack.clear();
}

void PlayerMenuController::SetFaceType(Player::FaceType type) {
    if (faceController) faceController->Play(static_cast<int>(type), true);
}

void PlayerMenuController::Update() {
    bool changed = false;
    if (faceController) faceController->Update(changed);
}

void PlayerMenuController::LateUpdate() {
    if (!faceController) return;
    faceController->PostUpdate();
    // The normal face is left out, or it would be restarted whenever its own clip ended.
    if (faceController->IsAtEndAnimation() && faceController->GetCurrentClipId() != static_cast<int>(Player::FaceType::NORMAL)) {
        SetFaceType(Player::FaceType::NORMAL);
    }
}
