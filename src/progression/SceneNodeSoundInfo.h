#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "progression/SoundDefine.h"

// The sound of the level object it sits on, set in the object's template.
class SceneNodeSoundInfo : public engine::Component {
public:
    SoundDefine::SCENENODE sfx = SoundDefine::SCENENODE::NONE;

    // Field: "sfx", the level-object sound id as its number.
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(SceneNodeSoundInfo);
