#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Draws a line under part of its object's text (a link in a sentence), from the character at underlineStart
// to the one just before underlineEnd, following the text wherever its layout puts those characters.
class Underline : public engine::Behaviour {
public:
    int underlineStart = 0;
    int underlineEnd = 0;  // the text's length when the component starts

    void Start() override;
    void Update() override;
    // "underlineStart".
    void ReadFields(const nlohmann::json& fields) override;

    engine::SceneObject* LineSceneNode() const { return lineSceneNode.Get(); }

private:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::SceneObject> lineSceneNode;
    engine::Ref<engine::Image> lineImage;
};

REGISTER_COMPONENT(Underline);
