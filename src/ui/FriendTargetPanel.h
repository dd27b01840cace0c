#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class RawImage;
class Text;
class Texture;
}  // namespace engine

// How far ahead the next friend's best run lies, with the friend's picture. The game tells it every frame;
// the text is written only when the distance changes.
class FriendTargetPanel : public engine::Behaviour {
public:
    // Fields: the paths of "avatar" (a raw image) and "distanceText".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void SetVisible(bool visible);
    // The picture at its own size; a picture that did not arrive or did not decode leaves the one shown.
    void SetAvatar(const std::shared_ptr<engine::Texture>& texture);
    // Plain digits: the friend's score is shown as the network gave it.
    void SetTargetDistance(int distance);

private:
    engine::Ref<engine::RawImage> avatar;
    engine::Ref<engine::Text> distanceText;
    std::string avatarPath, textPath;
    bool hasShown = false;
    int shownDistance = 0;
};

REGISTER_COMPONENT(FriendTargetPanel);
