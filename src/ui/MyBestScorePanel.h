#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

// How far ahead the player's own best run lies. The game tells it every frame; the text is written only when the
// distance changes.
class MyBestScorePanel : public engine::Behaviour {
public:
    // Fields: the path of "distanceText".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void SetVisible(bool visible);
    // In the player's number format.
    void SetTargetDistance(int distance);

private:
    engine::Ref<engine::Text> distanceText;
    std::string textPath;
    bool hasShown = false;
    int shownDistance = 0;
};

REGISTER_COMPONENT(MyBestScorePanel);
