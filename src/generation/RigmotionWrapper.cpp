/*
 * Builds a character from a template and passes later calls on to the armature kept in
 * armatureComponent. Load replaces that armature, and the setters fetch it anew on each call.
 * Parent, scale and sorting layer act on the object that owns the armature, while animations and
 * listeners go to the armature itself. What was set before a Load goes with the old object, so it
 * has to be set again afterwards.
 */
#include "generation/RigmotionWrapper.h"

#include <memory>

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

RigmotionWrapper::RigmotionWrapper(Armature* armature) : armatureComponent(armature) {
    if (armature == nullptr) Load(TEST_DATA_PATH, TEST_TEXTURE_PATH, TEST_ARMATURE_NAME);
}

bool RigmotionWrapper::Load(std::string_view dataPath, std::string_view texturePath, std::string_view armatureName) {
    // The old character goes before anything is loaded, so a failed Load leaves the wrapper empty
    // rather than with the previous armature.
    if (Armature* old = armatureComponent.Get()) old->Owner().Destroy();
    armatureComponent.Reset();

    const std::shared_ptr<engine::Template> data = engine::Resources::Load<engine::Template>(dataPath);
    if (data == nullptr) {
        engine::Log::Warning("[RigmotionWrapper] No armature data " + std::string(dataPath));
        return false;
    }
    std::shared_ptr<engine::Texture> atlas;
    if (!texturePath.empty()) {
        atlas = engine::Resources::Load<engine::Texture>(texturePath);
        // Only logged: the armature is still built, with a null atlas, and Load returns true.
        if (atlas == nullptr) engine::Log::Warning("[RigmotionWrapper] No texture atlas " + std::string(texturePath));
    }

    engine::SceneObject* root = data->Instantiate();
    // The root itself may be the named node. A null root gives a null node, so both failures share
    // the branch below.
    engine::SceneObject* node = root == nullptr ? nullptr : root->Name() == armatureName ? root : root->FindDeep(armatureName);
    if (node == nullptr) {
        engine::Log::Warning("[RigmotionWrapper] " + std::string(dataPath) + " has no armature " +
                             std::string(armatureName));
        if (root != nullptr) root->Destroy();
        return false;
    }
    // The component sits on the root even when the named node lies deeper, so moving, scaling or
    // destroying its owner takes in the whole character.
    Armature* armature = root->GetComponent<Armature>();
    if (armature == nullptr) armature = root->AddComponent<Armature>();
    armature->SetAnimatedNode(node);
    armature->SetAtlas(atlas);
    root->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    armatureComponent = armature;
    return true;
}

void RigmotionWrapper::SetParent(engine::SceneObject* parent) {
    if (Armature* armature = armatureComponent.Get()) armature->Owner().SetParent(parent, false);
}

void RigmotionWrapper::SetScale(float x, float y) {
    if (Armature* armature = armatureComponent.Get()) armature->Owner().GetTransform().SetLocalScale({x, y, 1.0f});
}

void RigmotionWrapper::SetAnim(std::string_view animation, int playTimes) {
    if (Armature* armature = armatureComponent.Get()) armature->Play(animation, playTimes);
}

void RigmotionWrapper::SetLayer(std::string_view sortingLayer) {
    Armature* armature = armatureComponent.Get();
    if (armature == nullptr) return;
    for (engine::Renderer* renderer : armature->Owner().GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetSortingLayerName(std::string(sortingLayer));
    }
}

void RigmotionWrapper::AddEventListener(std::string_view type, Armature::Listener listener) {
    if (Armature* armature = armatureComponent.Get()) armature->AddEventListener(type, std::move(listener));
}

void RigmotionWrapper::FadeIn(std::string_view animation, float fadeInTime, int playTimes, int layer) {
    // Play takes playTimes before the fade time, the reverse of the order here.
    if (Armature* armature = armatureComponent.Get()) armature->Play(animation, playTimes, fadeInTime, layer);
}
