#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "online/framework/SkerraWrapper.h"
#include "ui/MenuScene.h"

namespace engine {
class Button;
class RectTransform;
class Sprite;
class Template;
class Text;
}  // namespace engine

// The online leaderboard of distances in two tabs, global and friends. The global tab lists the top hundred and,
// for a player ranked below them, the entries around him after a gap row; a copy of the player's row stays
// pinned at the top or the bottom while his real row is scrolled out of view. Friends need a Facebook log-in,
// which the menu can start. The game stays paused while it exists.
class MenuLeaderboard : public MenuScene {
public:
    enum class Type : int { GLOBAL = 0, FRIENDS = 1, NONE = 2 };
    using Board = SkerraWrapper::Leaderboard;
    using ResultCode = SkerraWrapper::LBResultCode;

    static constexpr int Max_Entry_Leaderboard = 100;
    static constexpr int Max_Entry_Around_Me = 5;
    static constexpr int Max_Entry_Display = 12;

    MenuType GetMenuType() const override { return MenuType::MENU_LEADERBOARD; }
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnCreateMenu() override;
    void OnDestroyMenu() override;
    void OnStartOpenMenu() override;
    void OnStartCloseMenu() override;
    void OnBackPressed() override { OnBackButtonClick(); }
    void Update() override;
    void OnDestroy() override;

    void ChangeTab(Type tab);
    void ClearLeaderboard();
    void StartLoading();
    void DoneLoading(bool forceRefresh);
    void OnGetLeaderboard(ResultCode resultCode, const Board* leaderboard);
    void FillTopLeaderboard(const Board& leaderboard);
    void FillAroundMe(const Board& leaderboard);
    void PushMeToAchors(engine::SceneObject* myRow);
    void OnScrollChanged(engine::Vector2 value);
    void UpdateAvailableRect();
    void OnGlobalButtonClick();
    void OnFriendsButtonClick();
    void OnBackButtonClick();
    void OnFacebookButtonClick();
    void SetActiveLoginContainer(bool isActive);

    Type CurrentTab() const { return currentTab; }
    engine::SceneObject* UserRankRow() const { return m_userRank.Get(); }
    static std::string TabName(Type tab);

private:
    void ProcessFacebookButtonClick(bool online);
    void OnFacebookLoginStatusChanged(bool isLogin, std::string errorMsg);
    void OnFacebookLoginOrrin(bool success);
    void UnregisterHandlers();
    void ReleaseLoading();
    // Which tab asked for an answer of this kind; none when no request of that tab is waiting.
    std::optional<Type> TakeRequest(const Board* leaderboard);
    engine::SceneObject* AddRow(const std::shared_ptr<const engine::Template>& row, engine::SceneObject* parent,
                                const SkerraWrapper::LeaderboardEntry& entry);
    void ShowTabPicture(engine::Button* button, bool active);
    static bool PointcutAllowed();

    std::string commonPath, firstPath, currentPlayerPath, emptyPath;
    std::shared_ptr<const engine::Template> rankRowCommonTemplate;
    std::shared_ptr<const engine::Template> rankRowFirstTemplate;
    std::shared_ptr<const engine::Template> rankRowCurrentPlayerTemplate;
    std::shared_ptr<const engine::Template> rankRowEmtyTemplate;
    engine::Ref<engine::SceneObject> rankContentContainer;
    engine::Ref<engine::SceneObject> topRankPanel;
    engine::Ref<engine::SceneObject> botRankPanel;
    engine::Ref<engine::SceneObject> playerContainer;
    engine::Ref<engine::SceneObject> loginContainer;
    engine::Ref<engine::SceneObject> fullRankContainer;
    engine::Ref<engine::SceneObject> scrollBar;
    engine::Ref<engine::Button> globalButton;
    engine::Ref<engine::Button> friendButton;
    std::shared_ptr<engine::Sprite> activeTabSprite;
    std::shared_ptr<engine::Sprite> deactiveTabSprite;
    engine::Ref<engine::Text> FBConnectText;
    engine::Ref<engine::SceneObject> ContentContainer;
    engine::Vector2 ContentOriginalSize;
    Type currentTab = Type::NONE;
    engine::Ref<engine::SceneObject> m_userRank;
    SkerraWrapper::LeaderboardEntry myEntry;
    bool isNeedGetAnchorPos = false;

    std::deque<Type> pendingRequests;  // the tab of each query still unanswered, oldest first
    int loadingHeld = 0;               // loading screens this menu raised and has not taken down yet
    bool paused = false;
};

REGISTER_COMPONENT(MenuLeaderboard);
