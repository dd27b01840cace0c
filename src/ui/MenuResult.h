#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/MenuScene.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

// The end of a run: the distance, the best distance (raised and announced when beaten), the hero laughing,
// the score posted online and a share offer. The game stands still while it is up; leaving it restarts the
// game into the main menu.
class MenuResult : public MenuScene {
public:
    struct LaughFace {
        std::string name;  // a hero name as the game core gives it
        std::shared_ptr<engine::Sprite> icon;
    };

    // Fields: "m_laughFaceList" ([{"name": hero, "icon": sprite path}]).
    void ReadFields(const nlohmann::json& fields) override;
    MenuType GetMenuType() const override { return MenuType::MENU_RESULT; }
    void Awake() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override { MenuScene::OnStartCloseMenu(); }
    void OnBackPressed() override { OnHomeButtonPressed(); }
    void RefreshUI() override;

    void OnHomeButtonPressed();
    void OnShareButtonPressed();

    std::shared_ptr<engine::Sprite> GetLaughFace(const std::string& name) const;

private:
    static void BackToMain();
    void PostToFacebook();

    engine::Ref<engine::Text> ResultDistance;
    engine::Ref<engine::Text> BestScore;
    engine::Ref<engine::SceneObject> m_newRecord;
    engine::Ref<engine::Image> m_laughFace;
    engine::Ref<engine::SceneObject> m_shareButton;
    std::vector<LaughFace> m_laughFaceList;
    int distance = 0;
};

REGISTER_COMPONENT(MenuResult);
