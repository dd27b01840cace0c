#pragma once

#include <string_view>

#include "engine/scene/Ref.h"
#include "generation/Armature.h"

namespace engine {
class SceneObject;
}

// The one way the game's own scripts drive a rigged character: every call does nothing while there is no
// armature, so a script may hold a wrapper before its character is built.
class RigmotionWrapper {
public:
    // The character a wrapper built without one shows, so a test scene has something to look at. It is drawn
    // with its template's own shapes, so it needs no atlas.
    static constexpr std::string_view TEST_DATA_PATH = "Rigmotion/TestArmature";
    static constexpr std::string_view TEST_TEXTURE_PATH = "";
    static constexpr std::string_view TEST_ARMATURE_NAME = "TestArmature";

    // No armature.
    RigmotionWrapper() = default;
    // Keeps the armature; given none, builds the test character.
    explicit RigmotionWrapper(Armature* armature);

    // Builds the armature named armatureName from the template at dataPath with the atlas at texturePath ("":
    // none), in place of the current one (whose object is destroyed), at local position 0. False when the
    // template or that node is missing.
    bool Load(std::string_view dataPath, std::string_view texturePath, std::string_view armatureName);
    void SetArmatureComponent(Armature* armature) { armatureComponent = armature; }
    Armature* GetArmatureComponent() const { return armatureComponent.Get(); }

    // Under parent, keeping its local placement.
    void SetParent(engine::SceneObject* parent);
    void SetScale(float x, float y);
    // Plays the animation playTimes times (0: without end).
    void SetAnim(std::string_view animation, int playTimes);
    // The sorting layer of every renderer of the character.
    void SetLayer(std::string_view sortingLayer);
    void AddEventListener(std::string_view type, Armature::Listener listener);
    void FadeIn(std::string_view animation, float fadeInTime, int playTimes = 0, int layer = 0);

    engine::Ref<Armature> armatureComponent;
};
