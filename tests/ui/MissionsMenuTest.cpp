// The achievements and missions screen and the mission boxes on the real game scene: rows in claim order with
// their stars, colours and pictures, a claim paid when its coins land, skips at the price and one short, one
// payment per press, and the boxes of the pause and result screens.

#include "ui/RunMenusFixture.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/AchievementMgr.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/MiniMissionMgr.h"
#include "progression/RunRecord.h"
#include "ui/AchievementItem.h"
#include "ui/MenuArchivement.h"
#include "ui/MiniMissionItem.h"
#include "ui/MissionBox.h"

namespace gromble::test {
namespace {

constexpr const char* MENU = "UI/Menus/MenuArchivement/";

class MissionsMenuTest : public RunMenusTest {
protected:
    void SetUp() override {
        RunMenusTest::SetUp();
        if (HasFatalFailure()) return;
        GameTestPeer::SetPlayer(*game, nullptr);
        ui->PopAllMenu([this] { ui->PushMenu(Type::MENU_MAIN); });
        ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !ui->IsInTransition(); }));
    }
    MenuArchivement* OpenMenu() {
        auto* menu = dynamic_cast<MenuArchivement*>(ui->PushMenu(Type::MENU_ARCHIVEMENT));
        EXPECT_NE(menu, nullptr);
        Settle();
        harness.Events().Clear();
        return menu;
    }
    static std::string Shown(engine::SceneObject& row, const char* part) {
        engine::SceneObject* found = row.FindDeep(part);
        auto* text = found != nullptr ? found->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<none>";
    }
    static bool ActivePart(engine::SceneObject& row, const char* part) {
        engine::SceneObject* found = row.FindDeep(part);
        return found != nullptr && found->ActiveSelf();
    }
    MissionBox* BoxOf(const std::string& menuPath) {
        engine::SceneObject* box = engine::SceneObject::Find(menuPath + "/missionBox");
        return box != nullptr ? box->GetComponent<MissionBox>() : nullptr;
    }
};

TEST_F(MissionsMenuTest, AchievementRowsComeInClaimOrderAndAClaimPaysWhenItsCoinsLand) {
    RunRecord::Instance().Set(RecordElement::DISTANCE, 1500);  // the distance achievement's first stage reached
    AchievementMgr::Instance().ResetData();
    GameSave::Instance().SetMedalAmount(0);
    MenuArchivement* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsShowAchievement());
    const auto& rows = menu->Rows();
    ASSERT_EQ(rows.size(), AchievementMgr::Instance().AchievementData().size());
    AchievementItem* first = rows.front().Get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Shown()->Id(), RecordElement::DISTANCE) << "the achievement waiting for its claim comes first";
    engine::SceneObject& row = first->Owner();
    EXPECT_TRUE(ActivePart(row, "ClaimObject"));
    EXPECT_FALSE(ActivePart(row, "RewardObject"));
    EXPECT_EQ(Shown(row, "Progress"), "<color=#2aa018>1,500</color> / 1,000");
    ASSERT_NE(first->AchievementIcon()->sprite, nullptr);
    EXPECT_NE(first->AchievementIcon()->sprite->name.find("ach_run"), std::string::npos);
    // An open one: the open colour, its reward shown, no claim.
    engine::SceneObject& open = rows.back().Get()->Owner();
    EXPECT_NE(Shown(open, "Progress").find("<color=#c943e0>"), std::string::npos);
    EXPECT_FALSE(ActivePart(open, "ClaimObject"));

    // The claim, with the game's time standing still: the medals arrive with the coins, the row takes its next
    // stage with one star, and the list is ordered again.
    engine::Time::SetTimeScale(0.0f);
    ASSERT_TRUE(Press(std::string(MENU) + "AchievementTab/AchievementHolder/AchievementItem/ClaimObject"));
    // Owed while the coins fly (on real time, so the frozen game does not hold them), paid when they land.
    EXPECT_EQ(GameSave::Instance().MedalAmount() + GameSave::Instance().OwedMedals(), 100);
    EXPECT_TRUE(FramesUntil([] { return GameSave::Instance().MedalAmount() == 100; }, 600));
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), 100);
    EXPECT_EQ(GameSave::Instance().OwedMedals(), 0);
    EXPECT_EQ(first->Shown()->Stage(), 1);
    engine::SceneObject* stars = row.FindDeep("StarHolder");
    ASSERT_NE(stars, nullptr);
    EXPECT_NE(stars->Child(0)->GetComponent<engine::Image>()->sprite->name.find("Star"), std::string::npos);
    EXPECT_EQ(stars->Child(0)->GetComponent<engine::Image>()->sprite->name.find("Empty"), std::string::npos);
    EXPECT_NE(stars->Child(1)->GetComponent<engine::Image>()->sprite->name.find("Star_Empty"), std::string::npos);
    EXPECT_FALSE(ActivePart(rows.front().Get()->Owner(), "ClaimObject")) << "nothing left to claim";

    // Rows are made once: a list that no longer matches is logged and left alone.
    logged.clear();
    const std::size_t made = rows.size();
    const_cast<std::vector<AchievementMgr::Row>&>(AchievementMgr::Instance().AchievementData()).pop_back();
    menu->RefreshUI();
    EXPECT_TRUE(Logged("Display and data Achievement doesn't match.From " + std::to_string(made) + " to " +
                       std::to_string(made - 1)));
    AchievementMgr::Instance().ResetData();

    // Tabs.
    menu->ShowMission();
    EXPECT_FALSE(menu->IsShowAchievement());
    EXPECT_TRUE(engine::SceneObject::Find(std::string(MENU) + "MissionsTab")->ActiveInHierarchy());
    EXPECT_FALSE(engine::SceneObject::Find(std::string(MENU) + "AchievementTab")->ActiveInHierarchy());
}

TEST_F(MissionsMenuTest, ASkipCostsThePriceOnceAndOneMedalShortIsGreyedAndRefused) {
    MenuArchivement* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->ShowMission();
    Frames(2);
    MissionBox* box = BoxOf(std::string(MENU) + "MissionsTab");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Rows().size(), 3u);
    MiniMissionItem* row = box->Rows()[0].Get();
    ASSERT_NE(row, nullptr);
    const int price = MiniMissionMgr::GetSkipPrice();
    EXPECT_EQ(price, 500);

    struct Case {
        int medals;
        bool greyed, skipped;
    };
    for (const Case& c : {Case{price - 1, true, false}, Case{price, false, true}}) {
        SCOPED_TRACE(c.medals);
        GameSave::Instance().SetMedalAmount(c.medals);
        box->RefreshButtonState();
        EXPECT_EQ(row->IsSkipGreyed(), c.greyed);
        EXPECT_EQ(Shown(row->Owner(), "Reward"), std::to_string(price));
        EXPECT_EQ(Shown(row->Owner(), "SkipOrClaimText"), Localization::Instance().GetString("UI_SKIP"));
        const auto before = row->CurrentMission();
        harness.Events().Clear();
        row->OnSkipOrClaimPressed();
        if (c.skipped) row->OnSkipOrClaimPressed();  // a second press during the transition pays nothing more
        Frames(40);
        Settle();
        EXPECT_EQ(GameSave::Instance().MedalAmount(), c.skipped ? 0 : c.medals);
        EXPECT_EQ(row->CurrentMission() != before, c.skipped);
        EXPECT_EQ(CountOf(Sounds(), "coin"), c.skipped ? 1 : 0);
        EXPECT_EQ(CountOf(Sounds(), "error"), c.skipped ? 0 : 1);
        EXPECT_FALSE(row->IsBusy());
        if (!c.skipped) {
            ASSERT_EQ(ui->GetTopMenuType(), Type::POPUP) << "the not-enough-medals message";
            BackKey();
        }
    }
}

TEST_F(MissionsMenuTest, ACompletedMissionShowsItsTargetTwiceAndIsClaimedEverywhereButThePauseScreen) {
    const auto& missions = MiniMissionMgr::Instance().Missions();
    ASSERT_TRUE(missions[0]);
    missions[0]->SetCompelete();
    GameSave::Instance().SetMedalAmount(0);

    // The pause screen shows it but keeps the claim for later.
    GameTestPeer::SetPlayer(*game, hero.get());
    ui->PopAllMenu();
    Settle();
    Open(Type::MENU_PAUSE);
    MissionBox* pause = BoxOf("UI/Menus/MenuPause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->Place(), MissionBox::DisplayPlace::PAUSE_SCREEN);
    MiniMissionItem* pauseRow = pause->Rows()[0].Get();
    ASSERT_NE(pauseRow, nullptr);
    const std::string process = missions[0]->GetProcessString();
    const std::string target = process.substr(process.find('/') + 1);
    EXPECT_EQ(Shown(pauseRow->Owner(), "Progress"), "<color=#2aa018>" + target + "</color> / " + target);
    EXPECT_EQ(Shown(pauseRow->Owner(), "SkipOrClaimText"), Localization::Instance().GetString("UI_CLAIM"));
    pauseRow->OnSkipOrClaimPressed();
    Frames(30);
    EXPECT_EQ(pauseRow->CurrentMission(), missions[0]) << "no claim from the pause screen";

    // The missions tab claims it: the reward lands with the coins and the row moves to the next mission.
    ui->PopAllMenu([this] { ui->PushMenu(Type::MENU_MAIN); });
    Settle();
    GameTestPeer::SetPlayer(*game, nullptr);
    MenuArchivement* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->ShowMission();
    Frames(2);
    MissionBox* tab = BoxOf(std::string(MENU) + "MissionsTab");
    ASSERT_NE(tab, nullptr);
    MiniMissionItem* row = tab->Rows()[0].Get();
    const int reward = missions[0]->GetReward();
    const auto claimed = row->CurrentMission();
    row->OnSkipOrClaimPressed();
    row->OnSkipOrClaimPressed();
    Frames(40);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), reward) << "paid once";
    EXPECT_NE(row->CurrentMission(), claimed);
    EXPECT_EQ(row->CurrentMission(), MiniMissionMgr::Instance().Missions()[0]);
}

}  // namespace
}  // namespace gromble::test
