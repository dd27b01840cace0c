#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"
#include "progression/SoundDefine.h"
#include "ui/MenuScene.h"

namespace engine {
class SceneObject;
class Template;
class Texture;
}  // namespace engine

class UIElement;

// The heads-up display's booster icons.
enum class UI_BOOSTER_TYPE : int { SHIELD = 0, HELI = 1, DASH = 2, DBCOIN = 3, AIRSTRIKE = 4, FULLDASH = 5, END = 6 };

// How a booster icon enters the booster bar.
struct BoosterItem {
    enum class APPEAR_TYPE : int { FLY_FROM_LEFT = 0, FLY_FROM_GROUND = 1 };
};

// The one behaviour through which the game shows everything that is not the game world: elements made from
// templates on three layers, the menu stack, the back key and the heads-up display. Its instance exists only
// with the game scene; callers ask Instance and do without when it is none.
//
// Least form: the layers, elements from templates, the back-key lock and the first screen. No menu can be made
// yet (a push is refused, as while a transition runs), so the first screen is always a run at once; the
// heads-up display is not drawn, and only the panel state it was last given is kept.
class UIManager : public engine::Behaviour {
public:
    enum class ElementLayer : int { BACK = 0, FRONT = 1, OVERLAY = 2 };

    // What the best-distance and friend-target panels were last told.
    struct HudPanels {
        bool myBestScoreActive = false;
        int myBestScoreDistance = 0;
        bool friendTargetActive = false;
        int friendTargetDistance = 0;
    };

    static UIManager* Instance() { return instance.Get(); }

    // Fields: "elementLayers" (three child paths: back, front, overlay), "IsSkipMainMenu" (true by default).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // --- elements ---
    // A copy of the template at path under the layer's parent, and its element; none when the template is
    // missing or carries no element.
    UIElement* AddUIElement(std::string_view path, ElementLayer layer);
    std::shared_ptr<const engine::Template> GetTemplate(std::string_view path) const;
    void ClearTemplate(std::string_view path);
    engine::SceneObject* GetLayer(ElementLayer layer) const;

    // --- menus ---
    MenuScene* PushMenu(MenuScene::MenuType type, std::function<void()> endAction = nullptr);
    bool IsInTransition() const { return isInTransition; }
    bool IsMenuOnScreen() const { return false; }
    MenuScene::MenuType GetTopMenuType() const { return MenuScene::MenuType::NONE; }
    void StartOpenPauseMenu() {}
    void OnGamePause() {}
    void OnGameResume() {}
    void RefreshUI() {}
    void ShowOKPopup(const std::string& title, const std::string& content, SoundDefine::UI soundType) {
        (void)title;
        (void)content;
        (void)soundType;
    }
    void RefreshLocalization() {}

    // --- start-up, keys, run ---
    void SetLockBackKey(bool value) { isLockBackKey = value; }
    bool IsLockBackKey() const { return isLockBackKey; }
    bool IsSkipMainMenu() const { return IsSkipMainMenuFlag; }
    // The first screen after start-up.
    void StartGame();
    void SetAllowScreenSleep(bool value);
    void Quit();
    void StartRun(const std::string& playerName) { (void)playerName; }
    void Restart() {}

    // --- heads-up display ---
    void LoadHUD() {}
    void UnloadHUD() {}
    void SetActiveHUD(bool value) { (void)value; }
    void ShowIngameTopbar() {}
    void ShowPurchaseTopbar() {}
    void HidePurchaseTopbar() {}
    void SetDashbarActive(bool show) { (void)show; }
    void UpdateDashBar(float percentage) { (void)percentage; }
    void ResetDashBar() {}
    void AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                    physics::Vector2 startPosition) {
        (void)type;
        (void)activeTime;
        (void)appearType;
        (void)startPosition;
    }
    void SetCharacterEmoticon(int emoticon) { (void)emoticon; }
    void ShowMissionList() {}
    void CloseMissionList() {}
    void ShowMissionCompleteNotification(const std::string& des, const std::string& icon, SoundDefine::UI appearSFX,
                                         SoundDefine::UI disappearSFX) {
        (void)des;
        (void)icon;
        (void)appearSFX;
        (void)disappearSFX;
    }
    engine::SceneObject* GetTopbarPurchaseCoin() const { return nullptr; }
    void SetMyBestScorePanelActive(bool value) { panels.myBestScoreActive = value; }
    void UpdateMyBestScorePanel(int distance) { panels.myBestScoreDistance = distance; }
    void SetFriendTargetPanelActive(bool value) { panels.friendTargetActive = value; }
    void SetupFriendTargetPanelActive(const std::shared_ptr<engine::Texture>& texture, int distance) {
        (void)texture;
        panels.friendTargetDistance = distance;
    }
    const HudPanels& GetHudPanels() const { return panels; }

private:
    inline static engine::Ref<UIManager> instance;

    std::array<std::string, 3> elementLayerPaths{"BackLayer", "FrontLayer", "OverlayLayer"};
    std::array<engine::Ref<engine::SceneObject>, 3> elementLayers;
    std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> templateCache;
    bool IsSkipMainMenuFlag = true;
    bool isInTransition = false;
    bool isLockBackKey = false;
    HudPanels panels;
};

REGISTER_COMPONENT(UIManager);
