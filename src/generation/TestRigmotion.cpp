/*
 * Starts a rig in "Run" under its owner and counts only the finished loops of "walk".
 */
#include "generation/TestRigmotion.h"

#include "engine/scene/SceneObject.h"

void TestRigmotion::Start() {
    animator = std::make_unique<RigmotionWrapper>(nullptr);
    animator->SetParent(&Owner());
    animator->SetAnim("Run", 0);
    animator->AddEventListener(Armature::LOOP_COMPLETE, [this](const Armature::Event& event) {
        if (event.animationName == "walk") ++walkLoops;
    });
}
