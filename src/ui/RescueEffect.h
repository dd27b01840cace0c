#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class Animator;
class Image;
class RawImage;
class Text;
}  // namespace engine

// The banner with the freed hero's picture and name that the game shows, slowed to a crawl, when a caged hero
// joins the run. The next hero's pictures are loaded ahead, so showing the banner costs no loading.
class RescueEffect : public UIElement {
public:
    struct AnchorSetting {
        engine::Vector2 offsetMin, offsetMax, anchorMin, anchorMax;
    };

    // Fields: "anchorSettings" ([{"offsetMin", "offsetMax", "anchorMin", "anchorMax"}], [x, y] each); the paths
    // of "characterImage", "scrollImage", "glowImage", "characterName" and of the animator's object
    // "animator" (its own when absent).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override {}

    // The hero's three pictures and upper-case name; nothing when that hero is already loaded.
    void LoadData(const std::string& name);
    void UnloadData();
    // Where the banner sits: one of the template's presets (0 low, 1 high).
    void SetAnchor(int id);
    void Show();
    bool IsShowing() const { return isShowing; }

    // Clip events of the show.
    void PlaySound();
    void EndShow() { isShowing = false; }

    const std::string& PlayerName() const { return playerName; }

private:
    std::vector<AnchorSetting> anchorSettings;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::RawImage> scrollImage;
    engine::Ref<engine::Image> glowImage;
    engine::Ref<engine::Text> characterName;
    std::string playerName;
    bool isShowing = false;
    std::string characterPath, scrollPath, glowPath, namePath, animatorPath;
};

REGISTER_COMPONENT(RescueEffect);
