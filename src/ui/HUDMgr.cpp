/*
 * Connects the game's state to the parts of the HUD, and skips a part that was not found.
 * ReadFields stores the paths, Awake turns them into references and makes the purchase bar, and
 * Start builds the counters on the texts found, so the three must run in that order. After that
 * Update drives the counters in countersList and compares the game's lives with displayLife, while
 * the other calls hand their values straight to a part. What the run's bars show follows from
 * three flags kept here: runBarsShown, runBarsCovered and bottomBarActive.
 */
#include "ui/HUDMgr.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "progression/SoundMgr.h"
#include "ui/BoosterBarMgr.h"
#include "ui/DashBar.h"
#include "ui/DistanceCounter.h"
#include "ui/FriendTargetPanel.h"
#include "ui/MedalCounter.h"
#include "ui/MissionCompletedPopup.h"
#include "ui/MissionDropDownList.h"
#include "ui/MyBestScorePanel.h"
#include "ui/PurchaseMedalBar.h"
#include "ui/TopBarCharacterList.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(HUDMgr, OnPauseButtonClick);

namespace {
constexpr const char* WHO = "HUDMgr";

// Lets hero names match whatever their case. The cast to unsigned char is needed because
// std::tolower is undefined for the negative values a plain char can hold.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

// Where the template says the HUD's parts are, kept from the fields until the parts are looked up.
struct HUDMgr::Paths {
    std::string topBar, bottomBar, medalText, distanceText, playerLife, displayIcon, slot1, slot2, dashBar,
        boosterMgr, pauseButton, missionDropDown, characterIconList, friendTargetPanel, myBestScorePanel;
    struct Faces {
        std::string name, normal, laugh, surprised, angry, die;
    };
    // One entry for each hero; Awake loads the pictures and turns the entries into
    // CharacterIconList.
    std::vector<Faces> faces;
};

// Paths is only declared in the header, so the constructor and destructor stand here, where it and
// the counters are complete types that unique_ptr can delete.
HUDMgr::HUDMgr() : paths(std::make_unique<Paths>()) {}

HUDMgr::~HUDMgr() = default;

void HUDMgr::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    auto read = [&fields](const char* key) { return ui_binding::ReadString(fields, key); };
    Paths& p = *paths;
    p.topBar = read("topBar");
    p.bottomBar = read("bottomBar");
    p.medalText = read("medalText");
    p.distanceText = read("distanceText");
    p.playerLife = read("playerLife");
    p.displayIcon = read("DisplayCharacterIcon");
    p.slot1 = read("CharacterIconSlot1");
    p.slot2 = read("CharacterIconSlot2");
    p.dashBar = read("dashBar");
    p.boosterMgr = read("m_boosterMgr");
    p.pauseButton = read("m_pauseButton");
    p.missionDropDown = read("MissionDropDown");
    p.characterIconList = read("characterIconList");
    p.friendTargetPanel = read("friendTargetPanel");
    p.myBestScorePanel = read("myBestScorePanel");
    m_missionCompletedNotification = read("m_missionCompletedNotification");
    // This key differs from "characterIconList" above only in its first letter: that one is the
    // path of a part, this one the array of faces. Without an array there are no faces, and
    // entries that are not objects are skipped.
    if (const auto list = fields.find("CharacterIconList"); list != fields.end() && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            auto at = [&entry](const char* key) { return ui_binding::ReadString(entry, key); };
            // Filled by position, so the order must follow the members of Faces.
            p.faces.push_back({at("name"), at("iconNormal"), at("iconLaugh"), at("iconSupprised"), at("iconAngry"),
                               at("iconDie")});
        }
    }
}

void HUDMgr::Awake() {
    engine::SceneObject& self = Owner();
    const Paths& p = *paths;
    topBar = ui_binding::Find(self, p.topBar, WHO);
    bottomBar = ui_binding::Find(self, p.bottomBar, WHO);
    medalText = ui_binding::FindComponent<engine::Text>(self, p.medalText, WHO);
    distanceText = ui_binding::FindComponent<engine::Text>(self, p.distanceText, WHO);
    playerLife = ui_binding::FindComponent<engine::Text>(self, p.playerLife, WHO);
    DisplayCharacterIcon = ui_binding::FindComponent<engine::Image>(self, p.displayIcon, WHO);
    CharacterIconSlot1 = ui_binding::FindComponent<engine::Image>(self, p.slot1, WHO);
    CharacterIconSlot2 = ui_binding::FindComponent<engine::Image>(self, p.slot2, WHO);
    dashBar = ui_binding::FindComponent<DashBar>(self, p.dashBar, WHO);
    m_boosterMgr = ui_binding::FindComponent<BoosterBarMgr>(self, p.boosterMgr, WHO);
    m_pauseButton = ui_binding::Find(self, p.pauseButton, WHO);
    MissionDropDown = ui_binding::FindComponent<MissionDropDownList>(self, p.missionDropDown, WHO);
    characterIconList = ui_binding::FindComponent<TopBarCharacterList>(self, p.characterIconList, WHO);
    friendTargetPanel = ui_binding::FindComponent<FriendTargetPanel>(self, p.friendTargetPanel, WHO);
    myBestScorePanel = ui_binding::FindComponent<MyBestScorePanel>(self, p.myBestScorePanel, WHO);
    // Filled by position too: the name, then the sprites in the order CharacterIcon declares them.
    for (const Paths::Faces& faces : p.faces) {
        CharacterIconList.push_back({faces.name, ui_binding::LoadSprite(faces.normal, WHO),
                                     ui_binding::LoadSprite(faces.laugh, WHO),
                                     ui_binding::LoadSprite(faces.surprised, WHO),
                                     ui_binding::LoadSprite(faces.angry, WHO), ui_binding::LoadSprite(faces.die, WHO)});
    }

    // The purchase bar lives in front of the menus, so it is a separate element; it waits hidden for the
    // menus that show it.
    if (UIManager* ui = UIManager::Instance()) {
        // The cast gives null when the element is of another kind; the HUD then runs without a
        // purchase bar, and its icon and text references stay empty.
        m_PurchaseCoinBar = dynamic_cast<PurchaseMedalBar*>(ui->AddUIElement(PURCHASE_BAR_PATH,
                                                                              UIManager::ElementLayer::FRONT));
    }
    if (PurchaseMedalBar* bar = m_PurchaseCoinBar.Get()) {
        bar->SetActive(false);
        m_PurchaseBarCoinIcon = bar->GetPurchaseIconMedalBar();
        if (engine::SceneObject* text = bar->GetPurchaseTextMedalBar()) {
            m_PurchaseMedalText = text->GetComponent<engine::Text>();
        }
    }
    bottomBarActive = true;
}

// The unique_ptrs own the counters and countersList only borrows them. The list must be filled
// before Restart, which walks through it. Both medal counters are in it until the first
// UseMedalCounter leaves just one.
void HUDMgr::Start() {
    purchaseMedalCounter = std::make_unique<MedalCounter>(m_PurchaseMedalText.Get());
    medalCounter = std::make_unique<MedalCounter>(medalText.Get());
    distanceCounter = std::make_unique<DistanceCounter>(distanceText.Get());
    countersList = {medalCounter.get(), purchaseMedalCounter.get(), distanceCounter.get()};
    numCounters = static_cast<int>(countersList.size());
    UpdateLocalization();
    Restart();
}

void HUDMgr::Update() {
    const float dt = engine::Time::DeltaTime();
    // Only the counters in the list advance, so the medal counter of the bar that is not in use
    // stands still once UseMedalCounter has run.
    for (ICounter* counter : countersList) counter->Update(dt);
    UpdatePlayerLife();
}

void HUDMgr::OnDestroy() {
    // The purchase bar sits on another layer; it goes with the HUD that made it.
    if (PurchaseMedalBar* bar = m_PurchaseCoinBar.Get()) bar->Owner().Destroy();
    m_PurchaseCoinBar.Reset();
}

// Brings the HUD to the start of a run. Start calls it as its last step, when the counters exist.
void HUDMgr::Restart() {
    RemoveAllBoosters();
    // A medal counter that is out of the list is not reached here; RestartMedalCounter restarts
    // both.
    for (ICounter* counter : countersList) counter->Restart();
    ResetDashBar();
    // Zeroed first so that UpdatePlayerLife sees a rise and draws the lives afresh: with 3 lives
    // it goes from 0 to 3, runs the push effect and writes "x2".
    displayLife = 0;
    UpdatePlayerLife();
    if (MissionDropDownList* list = MissionDropDown.Get()) list->Reset();
}

void HUDMgr::RemoveAllBoosters() {
    if (BoosterBarMgr* bar = m_boosterMgr.Get()) bar->RemoveAll();
}

void HUDMgr::AddBooster(UI_BOOSTER_TYPE type, float activeTime, BoosterItem::APPEAR_TYPE appearType,
                        engine::Vector3 startPosition) {
    if (BoosterBarMgr* bar = m_boosterMgr.Get()) bar->AddBooster(type, activeTime, appearType, startPosition);
}

void HUDMgr::RemoveBooster(UI_BOOSTER_TYPE type) {
    if (BoosterBarMgr* bar = m_boosterMgr.Get()) bar->RemoveBooster(type);
}

BoosterBarMgr* HUDMgr::GetBoosterBar() const { return m_boosterMgr.Get(); }

void HUDMgr::UpdateDashBar(float percentage) {
    if (DashBar* bar = dashBar.Get()) bar->UpdateBarWithPercentage(percentage);
}

void HUDMgr::ResetDashBar() {
    if (DashBar* bar = dashBar.Get()) bar->ResetAll();
}

void HUDMgr::SetDashbarActive(bool active) {
    // Kept so that ShowIngameTopbar and SetRunBarsCovered can bring the bottom bar back only if it
    // was wanted.
    bottomBarActive = active;
    if (engine::SceneObject* bar = bottomBar.Get()) bar->SetActive(active);
}

void HUDMgr::SetRunBarsCovered(bool covered) {
    runBarsCovered = covered;
    // Covering leaves runBarsShown and bottomBarActive alone, which is what makes it reversible.
    // With runBarsShown true and bottomBarActive false, uncovering shows the top bar and leaves
    // the bottom one hidden.
    const bool shown = runBarsShown && !covered;
    if (engine::SceneObject* bar = topBar.Get()) bar->SetActive(shown);
    if (engine::SceneObject* bar = bottomBar.Get()) bar->SetActive(shown && bottomBarActive);
}

void HUDMgr::UseMedalCounter(MedalCounter* shown) {
    // Before Start there are no counters, and a null pushed into the list would be called on the
    // next Update.
    if (!medalCounter) return;
    // Both are taken out before one goes in, so repeated calls never list a counter twice. From
    // {medal, purchase, distance}, choosing the purchase counter gives {distance, purchase}.
    std::erase(countersList, static_cast<ICounter*>(purchaseMedalCounter.get()));
    std::erase(countersList, static_cast<ICounter*>(medalCounter.get()));
    countersList.push_back(shown);
    numCounters = static_cast<int>(countersList.size());
}

void HUDMgr::ShowIngameTopbar() {
    // Recorded even while the bars are covered, so that they appear once SetRunBarsCovered(false)
    // is called.
    runBarsShown = true;
    if (engine::SceneObject* bar = topBar.Get()) bar->SetActive(!runBarsCovered);
    if (engine::SceneObject* bar = bottomBar.Get()) bar->SetActive(bottomBarActive && !runBarsCovered);
    if (PurchaseMedalBar* bar = m_PurchaseCoinBar.Get()) bar->SetActive(false);
    UseMedalCounter(medalCounter.get());
}

void HUDMgr::ShowPurchaseTopbar() {
    runBarsShown = false;
    if (engine::SceneObject* bar = topBar.Get()) bar->SetActive(false);
    if (engine::SceneObject* bar = bottomBar.Get()) bar->SetActive(false);
    if (PurchaseMedalBar* bar = m_PurchaseCoinBar.Get()) bar->SetActive(true);
    UseMedalCounter(purchaseMedalCounter.get());
}

// Hides the purchase bar alone: the run's bars and the choice of medal counter stay as they are
// until ShowIngameTopbar.
void HUDMgr::HidePurchaseTopbar() {
    if (PurchaseMedalBar* bar = m_PurchaseCoinBar.Get()) bar->SetActive(false);
}

// Compares the game's lives with the number last shown and plays the matching effect. Lives
// include the current hero, while the text counts only the spare ones. Without a game the lives
// count as 0.
void HUDMgr::UpdatePlayerLife() {
    const Game* game = Game::Instance();
    const int lives = game != nullptr ? game->GetPlayerRemainLife() : 0;
    // Called every frame, so this keeps the faces, effects and text to the frames in which the
    // number changes.
    if (lives == displayLife) return;
    SyncPlayerStack();
    TopBarCharacterList* icons = characterIconList.Get();
    if (lives < displayLife) {
        // The last life has no pop effect: the text is cleared and the new number kept before
        // leaving.
        if (lives <= 0) {
            displayLife = lives;
            if (engine::Text* text = playerLife.Get()) text->SetText({});
            return;
        }
        if (icons != nullptr) icons->RunEffectPop();
    } else if (icons != nullptr) {
        icons->RunEffectPush();
    }
    displayLife = lives;
    if (engine::Text* text = playerLife.Get()) {
        std::string shown;
        // 3 lives show "x2" and 2 show "x1"; a single life leaves the text empty, as there is no
        // spare hero.
        if (lives >= 2) shown.append("x").append(std::to_string(lives - 1));
        text->SetText(shown);
    }
}

void HUDMgr::SyncPlayerStack() {
    const Game* game = Game::Instance();
    if (game == nullptr) return;
    // The game keeps the current hero at the back; the HUD reads from the current hero on.
    const std::vector<std::string>& stack = game->GetPlayerNameStack();
    const std::size_t count = stack.size();
    // Counts back from the end: in a stack of {A, B, C}, name(0) is C and name(2) is A. fromTop
    // must be below count, or the unsigned index wraps around. The reference return type lets the
    // calls below take the address of the name in the stack.
    auto name = [&stack, count](std::size_t fromTop) -> const std::string& { return stack[count - 1 - fromTop]; };
    // A null hero means that nobody waits in this slot, so its picture is cleared and its object
    // hidden.
    auto slot = [this](const engine::Ref<engine::Image>& image, const std::string* hero) {
        engine::Image* target = image.Get();
        if (target == nullptr) return;
        if (hero != nullptr) {
            ui_binding::ShowSprite(target, GetCharacterIcon(*hero));
            target->Owner().SetActive(true);
        } else {
            ui_binding::ShowSprite(target, nullptr);
            target->Owner().SetActive(false);
        }
    };
    // An empty stack leaves the large face as it was, while both slots are emptied.
    if (count >= 1) SetCharacterIcon(name(0));
    slot(CharacterIconSlot1, count >= 2 ? &name(1) : nullptr);
    slot(CharacterIconSlot2, count >= 3 ? &name(2) : nullptr);
}

void HUDMgr::SetCharacterIcon(const std::string& name) {
    const std::string wanted = Lower(name);
    const auto found = std::find_if(CharacterIconList.begin(), CharacterIconList.end(),
                                    [&wanted](const CharacterIcon& icon) { return Lower(icon.name) == wanted; });
    // The hero's whole set is copied, as SetCharacterEmoticon picks from it later. An unknown name
    // gives an empty set, so no face of the previous hero can come back.
    m_characterIcon = found != CharacterIconList.end() ? *found : CharacterIcon{};
    ShowFace(m_characterIcon.iconNormal);
}

std::shared_ptr<engine::Sprite> HUDMgr::GetCharacterIcon(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const CharacterIcon& icon : CharacterIconList) {
        if (Lower(icon.name) == wanted) return icon.iconNormal;
    }
    return nullptr;
}

// Picks from the hero that SetCharacterIcon chose last. SyncPlayerStack goes through
// SetCharacterIcon as well, so a change in lives puts the normal face back.
void HUDMgr::SetCharacterEmoticon(int emoticon) {
    switch (emoticon) {
        case 0: ShowFace(m_characterIcon.iconNormal); break;
        case 1: ShowFace(m_characterIcon.iconLaugh); break;
        case 2: ShowFace(m_characterIcon.iconSupprised); break;
        case 3: ShowFace(m_characterIcon.iconAngry); break;
        default: break;
    }
}

void HUDMgr::ShowFace(const std::shared_ptr<engine::Sprite>& face) {
    ui_binding::ShowSprite(DisplayCharacterIcon.Get(), face);
}

void HUDMgr::SetPauseButtonActive(bool value) {
    if (engine::SceneObject* button = m_pauseButton.Get()) button->SetActive(value);
}

void HUDMgr::OnPauseButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->StartOpenPauseMenu();
}

void HUDMgr::ShowMissionList() {
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::OBJECTIVE_START_AP);
    if (MissionDropDownList* list = MissionDropDown.Get()) list->Display();
}

void HUDMgr::CloseMissionList() {
    if (MissionDropDownList* list = MissionDropDown.Get()) list->Close();
}

void HUDMgr::ShowMissionCompleteNotification(const std::string& des, const std::string& icon,
                                             SoundDefine::UI appearSFX, SoundDefine::UI disappearSFX) {
    if (!missionCompletePopup) {
        // Made once, on the first notice, and reused for every later one.
        const UIManager* ui = UIManager::Instance();
        const auto source = ui != nullptr ? ui->GetTemplate(m_missionCompletedNotification) : nullptr;
        engine::SceneObject* node = source ? source->Instantiate(&Owner()) : nullptr;
        missionCompletePopup = node != nullptr ? node->GetComponent<MissionCompletedPopup>() : nullptr;
        // Reached when the UI manager, the template or the popup component is absent. The
        // reference stays empty, so the next notice tries again.
        if (!missionCompletePopup) {
            engine::Log::Error(std::string("[HUDMgr] No mission notice in \"") + m_missionCompletedNotification + "\"");
            return;
        }
    }
    missionCompletePopup->Display(des, icon, appearSFX, disappearSFX);
}

void HUDMgr::ClearMissionCompleteStack() {
    if (MissionCompletedPopup* popup = missionCompletePopup.Get()) popup->ClearMissionStack();
}

// Restarts both medal counters, whichever one is in countersList; before Start there are none and
// nothing happens.
void HUDMgr::RestartMedalCounter() {
    if (medalCounter) medalCounter->Restart();
    if (purchaseMedalCounter) purchaseMedalCounter->Restart();
}

void HUDMgr::SetFriendTargetPanelActive(bool value) {
    // Kept even when the panel was not found, so GetPanels still tells what was last asked for.
    panels.friendTargetActive = value;
    if (FriendTargetPanel* panel = friendTargetPanel.Get()) panel->SetVisible(value);
}

void HUDMgr::SetMyBestScorePanelActive(bool value) {
    panels.myBestScoreActive = value;
    if (MyBestScorePanel* panel = myBestScorePanel.Get()) panel->SetVisible(value);
}

// Sets what the panel shows but not whether it is visible; that is left to
// SetFriendTargetPanelActive. Only the distance is kept in panels, not the picture.
void HUDMgr::SetupFriendTargetPanelActive(const std::shared_ptr<engine::Texture>& texture, int distance) {
    panels.friendTargetDistance = distance;
    if (FriendTargetPanel* panel = friendTargetPanel.Get()) {
        panel->SetAvatar(texture);
        panel->SetTargetDistance(distance);
    }
}

void HUDMgr::UpdateMyBestScorePanel(int distance) {
    panels.myBestScoreDistance = distance;
    if (MyBestScorePanel* panel = myBestScorePanel.Get()) panel->SetTargetDistance(distance);
}

PurchaseMedalBar* HUDMgr::PurchaseBar() const { return m_PurchaseCoinBar.Get(); }

DashBar* HUDMgr::GetDashBar() const { return dashBar.Get(); }

MissionCompletedPopup* HUDMgr::MissionNotice() const { return missionCompletePopup.Get(); }

MissionDropDownList* HUDMgr::MissionList() const { return MissionDropDown.Get(); }
