#pragma once

#include <memory>
#include <string>

#include "actors/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

class Armature;
class AnimatorLayerController;

namespace engine {
class Animator;
}

// The hero standing in the main menu before a run: his scene object is made from the hero's template with no
// level object behind it, and the run takes it over as the playable hero. Here he only makes faces: tapped, he
// laughs, and any face but the normal one goes back to it when its clip ends.
class PlayerMenuController : public engine::Behaviour {
public:
    PlayerMenuController();
    ~PlayerMenuController() override;

    void Awake() override;
    void Update() override;
    // After the animator's step: the face layer follows its clip.
    void LateUpdate() override;
    void OnDestroy() override;

    // Plays the face at once, from its start even when it is showing.
    void SetFaceType(Player::FaceType type);
    AnimatorLayerController* GetFaceController() const { return faceController.get(); }

    // Fields in their declared order.
    engine::Ref<Armature> armature;
    engine::Ref<engine::Animator> animator;
    std::unique_ptr<AnimatorLayerController> faceController;

private:
    std::string laughPack;
};

REGISTER_COMPONENT(PlayerMenuController);
