// The daily reward screen on the real game scene over a week of our own and the harness's date: pictures and
// texts by reward kind, the days' states and the countdown, and a claim from the press to the reward dialog.

#include "ui/RunMenusFixture.h"

#include <chrono>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/DailyRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/SaveMgr.h"
#include "progression/TextPlaceholder.h"
#include "support/StandInControl.h"
#include "ui/DailyRewardItem.h"
#include "ui/MenuDailyReward.h"

namespace gromble::test {
namespace {

using namespace std::chrono_literals;
using Status = DailyRewardItem::STATUS;
constexpr const char* DAILY = "UI/Menus/MenuDailyReward/";

// Opens the daily reward screen over a known five-day week. Week sets how many days are taken and
// when the next is due, OpenDaily then brings up the screen, and Day, Statuses and Active read
// what it shows. Week comes first, so that the screen opens on the state the test wants.
class DailyRewardMenuTest : public RunMenusTest {
protected:
    void SetUp() override {
        RunMenusTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // passed on by hand.
        if (HasFatalFailure()) return;
        GameTestPeer::SetPlayer(*game, nullptr);
        // The week is replaced only after the service is online and the manager is ready.
        ASSERT_TRUE(FramesUntil([] { return SkerraWrapper::Instance().IsOnline() && DailyRewardMgr::Instance().IsReady(); }));
        // A week of every kind: medals, both boosters, a hero written in lower case, and the big last day.
        GameSettingMgr::GameCampaignSetting campaign;
        // List order is day order: entry 0 is day 1. The tests rely on the positions, for instance
        // the hero at index 3 and the 1,000 medals at index 4.
        campaign.DailyReward = std::vector<GameSettingMgr::DailyRewardInfo>{
            {"Medal", "", 100}, {"Booster", "UI_HELICOPTER_BOOSTER", 1}, {"Booster", "UI_DOUBLE_MEDAL_BOOSTER", 2},
            {"Character", "jedi", 0}, {"Medal", "", 1000}};
        DailyRewardMgr::Instance().UpdateDailyReward(campaign);
    }
    void TearDown() override {
        // The countdown test runs frames of three seconds; the normal length is put back before
        // the base class cleans up.
        harness.Backend().SetFrameTime(1.0f / 60.0f);
        RunMenusTest::TearDown();
    }
    // Days already taken, and the next one due in `left` from now.
    void Week(int taken, std::chrono::seconds left) {
        DailyRewardMgr& daily = DailyRewardMgr::Instance();
        for (int i = 0; i < taken; ++i) daily.GotReward();
        // Moves the date by everything but the time wanted. If 24 hours remain and `left` is 4 s,
        // the date goes on by 23:59:56 and 4 s remain; with 0 s the day is due now.
        harness.AdvanceDate(std::chrono::duration_cast<std::chrono::system_clock::duration>(daily.GetRemainTimeSpan()) - left);
        daily.SetNeedRefreshTime(false);
    }
    // Goes through the main menu and waits until it is on top and at rest before pushing the daily
    // screen. A failed ASSERT leaves only this helper, with `menu` possibly null, so callers check
    // HasFatalFailure before they go on.
    void OpenDaily() {
        ui->PopAllMenu([this] { ui->PushMenu(Type::MENU_MAIN); });
        ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !ui->IsInTransition(); }));
        menu = dynamic_cast<MenuDailyReward*>(ui->PushMenu(Type::MENU_DAILY_REWARD));
        ASSERT_NE(menu, nullptr);
        Settle();
        // Drops what opening the screen logged, so that later sound counts start from here.
        harness.Events().Clear();
    }
    // Counts from 0, while the screen's texts count from 1: Day(4) is the fifth day.
    DailyRewardItem* Day(int index) const { return menu->Items().at(static_cast<std::size_t>(index)).Get(); }
    std::vector<Status> Statuses() const {
        std::vector<Status> shown;
        for (int i = 0; i < 5; ++i) shown.push_back(Day(i)->Status());
        return shown;
    }
    // An empty name stands for a missing image or sprite, so a search for part of a name fails
    // with a message and not with a crash.
    static std::string IconOf(DailyRewardItem* item) {
        engine::Image* icon = item->Icon();
        return icon != nullptr && icon->sprite != nullptr ? icon->sprite->name : "";
    }
    // Switched on itself and under parents that are; a path that is not found counts as not shown.
    static bool Active(const std::string& part) {
        engine::SceneObject* object = engine::SceneObject::Find(DAILY + part);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Expected texts come from the same table as the screen's, so the checks do not depend on the
    // wording or the language.
    static std::string Text(const std::string& key) { return Localization::Instance().GetString(key); }

    MenuDailyReward* menu = nullptr;
};

TEST_F(DailyRewardMenuTest, EachDayShowsThePictureAndTextsOfItsRewardInReadingOrder) {
    Week(0, 3600s);
    OpenDaily();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(menu->Items().size(), 5u);
    // Parts of the sprite names, one per day in the order of the week.
    const char* icons[] = {"Medal", "Helicopter", "DoubleMedal", "Portrait_Normal", "BigMedals"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(IconOf(Day(i)).find(icons[i]), std::string::npos) << IconOf(Day(i));
    }
    // The name alone only proves that a portrait is shown; comparing the sprites tells which
    // hero's it is.
    EXPECT_NE(Day(3)->Icon()->sprite, menu->RewardIcon(MenuDailyReward::ICON_SPARTAN)) << "jedi, whatever its case";
    EXPECT_EQ(Day(3)->Icon()->sprite, menu->RewardIcon(MenuDailyReward::ICON_JEDI));
    // The grid reads day 1 to day 4.
    engine::SceneObject* grid = engine::SceneObject::Find(std::string(DAILY) + "dailyRewardsGrid");
    // Four, not five: the last day has a place of its own under specialItem.
    ASSERT_EQ(grid->ChildCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(grid->Child(i), &Day(static_cast<int>(i))->Owner());
    EXPECT_EQ(ShownText(std::string(DAILY) + "dailyRewardsGrid/DailyRewardItem/Day"), FillPlaceholder(Text("UI_DAY"), "1"));
    EXPECT_EQ(ShownText(std::string(DAILY) + "specialItem/dailyRewardLastDay"), FillPlaceholder(Text("UI_DAY"), "5"));
    EXPECT_EQ(Day(0)->AdditionalNoteText()->GetText(), "100");
    EXPECT_EQ(Day(1)->AdditionalNoteText()->GetText(), Text("UI_BOOSTER"));
    EXPECT_EQ(Day(3)->AdditionalNoteText()->GetText(), Text("UI_GET_CHARACTER"));
    // The fifth day's medals: the amount in the final text and the medal line with the number of days.
    EXPECT_EQ(ShownText(std::string(DAILY) + "specialItem/finalRewardCharacter"), "1,000");
    // The text has two gaps. The first takes the amount; the second, {1}, takes the number of days
    // and is filled here only if the text has it.
    std::string line = FillPlaceholder(Text("UI_REWARD_MEDALS_DAY7"), "1,000");
    if (const auto at = line.find("{1}"); at != std::string::npos) line.replace(at, 3, "5");
    EXPECT_EQ(ShownText(std::string(DAILY) + "specialItem/finalRewardEnergy"), line);
    EXPECT_TRUE(Active("specialItem/finalRewardEnergy"));
    EXPECT_FALSE(Day(4)->AdditionalNoteText()->IsEnabled());
    EXPECT_EQ(Day(0)->GetPopupRewardString(), FillPlaceholder(Text("UI_REWARD_MEDALS"), "100"));
    EXPECT_EQ(Day(3)->GetPopupRewardString(), Text("UI_REWARD_CHARACTER"));
}

TEST_F(DailyRewardMenuTest, TheCountdownTakesOneSecondAFrameEvenOverLongFramesAndEnablesTheDayAtZero) {
    // Days 1 and 2 are taken and day 3 comes due in 4 s, so nothing can be claimed yet and the
    // panel with the countdown stands in place of the button and title.
    Week(2, 4s);
    OpenDaily();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Statuses(), (std::vector<Status>{Status::CLAIMED, Status::CLAIMED, Status::DISABLE, Status::DISABLE,
                                               Status::DISABLE}));
    EXPECT_TRUE(Active("NextRewardPanel"));
    EXPECT_FALSE(Active("buttconClaim"));
    EXPECT_FALSE(Active("dailyRewardTitle"));
    // Reads the seconds out of the shown time, 3 from "00:00:03". Any text of another form gives
    // -1, which none of the expected values matches.
    const auto shownSeconds = [] {
        const std::string shown = ShownText(std::string(DAILY) + "NextRewardPanel/countDownText");
        return shown.size() == 8 && shown.starts_with("00:00:") ? std::stoi(shown.substr(6)) : -1;
    };
    int left = shownSeconds();
    ASSERT_TRUE(left == 4 || left == 3) << "the few frames of opening took part of the first second";

    // Frames of three seconds: each still counts one second, the rest waits for the next frames.
    ASSERT_TRUE(harness.Backend().SetFrameTime(3.0f));
    // From 4, three frames show 3, 2 and 1 although 9 s have passed. The loop stops at 1 because
    // the next frame ends the countdown and hides the panel.
    for (; left > 1; --left) {
        harness.RunFrames(1);
        EXPECT_EQ(shownSeconds(), left - 1) << "one second a frame";
    }
    EXPECT_TRUE(Active("NextRewardPanel"));
    harness.RunFrames(1);
    EXPECT_FALSE(Active("NextRewardPanel"));
    EXPECT_TRUE(Active("buttconClaim"));
    EXPECT_TRUE(Active("dailyRewardTitle"));
    // Day 3 changes on the open screen, without the menu being pushed again.
    EXPECT_EQ(Day(2)->Status(), Status::ENABLE);
    EXPECT_TRUE(menu->IsCountDownStopped());
}

TEST_F(DailyRewardMenuTest, AClaimGrantsOnceWhenTheDialogIsUpAndLeavesTheLoadingCountWhereItWas) {
    // The first day is due at once, so the screen opens with the claim button and no countdown.
    Week(0, 0s);
    OpenDaily();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Active("buttconClaim"));
    ASSERT_EQ(Day(0)->Status(), Status::ENABLE);
    const int medals = GameSave::Instance().MedalAmount();
    // Empties the record of calls, so that the permission request counted below can only come from
    // this claim.
    StandInControl::ClearJournal();

    // Two presses, the second while the first claim runs.
    ASSERT_TRUE(Press(std::string(DAILY) + "buttconClaim"));
    EXPECT_EQ(ui->GetLoadingCount(), 1);
    // Both handlers are called directly, once for the menu's button and once for the day's own,
    // while the first claim still holds the loading count at 1. A second claim would raise it to 2
    // or grant twice.
    menu->OnClaimButtonPressed();
    Day(0)->OnDayButtonPressed();
    EXPECT_EQ(ui->GetLoadingCount(), 1) << "presses during a claim are ignored";
    ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::POPUP && !ui->IsInTransition(); }));
    EXPECT_EQ(ui->GetLoadingCount(), 0);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), medals + 100) << "granted once the dialog is up, before OK";
    // Loads the save again first, so the figure checked is the stored one and not just the one in
    // memory.
    SaveMgr::Instance().LoadGame();
    EXPECT_EQ(SaveMgr::Instance().GetInt(GameSave::KEY_MEDAL_AMOUNT), medals + 100) << "and saved";
    EXPECT_EQ(ShownText("UI/Menus/PopupDialog/Content"), FillPlaceholder(Text("UI_REWARD_MEDALS"), "100"));
    EXPECT_EQ(CountOf(Sounds(), "coin"), 0) << "the menu's claim button plays no claim sound";

    ASSERT_TRUE(Press("UI/Menus/PopupDialog/ButtonOK"));
    Settle();
    EXPECT_EQ(StandInControl::Calls("OLCB_AskForNotificationPermission").size(), 1u);
    Frames(3);
    // OK only closes the dialog: the amount is still one reward above the start, so nothing was
    // granted a second time.
    EXPECT_EQ(GameSave::Instance().MedalAmount(), medals + 100);
    EXPECT_EQ(DailyRewardMgr::Instance().CurrentDay(), 1);
    EXPECT_EQ(Day(0)->Status(), Status::CLAIMED) << "the days are filled again";
    EXPECT_TRUE(Active("NextRewardPanel")) << "the next 24 hours count down";
    EXPECT_EQ(ui->GetLoadingCount(), 0);
}

// Without a connection a due day leads to a dialog. No loading starts and no medals are added.
TEST_F(DailyRewardMenuTest, OfflineAPressOnlyExplains) {
    Week(0, 0s);
    OpenDaily();
    ASSERT_FALSE(HasFatalFailure());
    const int medals = GameSave::Instance().MedalAmount();
    SkerraWrapper::Instance().SetOnlineForTests(false);
    Day(0)->OnDayButtonPressed();
    Frames(2);
    Settle();
    EXPECT_EQ(ui->GetTopMenuType(), Type::POPUP);
    EXPECT_EQ(ui->GetLoadingCount(), 0);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), medals);
    // Puts the network state back so that it does not outlast the test.
    SkerraWrapper::Instance().SetOnlineForTests(true);
}

}  // namespace
}  // namespace gromble::test
