#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

class TweenToObject;

// The places of the heroes' faces on the top bar, in order. When a hero joins, each face in between slides in
// from the place before it; when one is lost, from the place after it. The first and the last places never move.
class TopBarCharacterList : public engine::Behaviour {
public:
    // Fields: "IconList", the paths of the places in order.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void RunEffectPush();
    void RunEffectPop();
    const std::vector<engine::Ref<TweenToObject>>& IconList() const { return iconList; }

private:
    void RunEffect(int from);

    std::vector<engine::Ref<TweenToObject>> iconList;
    std::vector<std::string> iconPaths;
};

REGISTER_COMPONENT(TopBarCharacterList);
