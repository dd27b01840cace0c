// The local notifications the game leaves behind when it goes to the background: the rewards that will be
// ready, and the reminders after days away, as the online library's journal receives them.

#include <chrono>
#include <string>
#include <vector>

#include "OnlineProgressionFixture.h"
#include "progression/AchievementMgr.h"
#include "progression/Localization.h"
#include "progression/PushNotificationMgr.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace std::chrono_literals;

// One scheduled notification, as the library was handed it.
struct Scheduled {
    // The field order follows the arguments of OLCB_SendLocalNotification, because Journal fills
    // the struct by position.
    std::string subject, body, kind;
    // In seconds, so the free reward's hour is 3600.
    unsigned delay = 0;
    std::string sound;
    friend bool operator==(const Scheduled&, const Scheduled&) = default;
};

// Lets the test framework print readable values when a comparison fails. It stays in the namespace
// of Scheduled, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Scheduled& s) {
    return out << "{" << s.subject << " | " << s.body << " | " << s.kind << " | " << s.delay << " | " << s.sound << "}";
}

class PushNotificationTest : public OnlineProgressionTest {
protected:
    void TearDown() override {
        // The base fixture's DropManagers does not cover these two managers or the language.
        // Without the reset to English, the test that ends in Thai would hand its language to the
        // next one.
        PushNotificationMgr::Destroy();
        AchievementMgr::Destroy();
        Localization::Instance().SetLanguage(Language::English);
        OnlineProgressionTest::TearDown();
    }

    // The game's side started, the free reward claimed once so that its next wait (an hour) runs, and the
    // notifications loaded.
    void LaunchAndClaim() {
        // The framework must already be online with a campaign, since the free reward's timers
        // come from it.
        Launch();
        // Launch does not set up the achievements, but one reminder quotes how many stages are
        // claimed and how many there are.
        AchievementMgr::Instance().ResetData();
        Advance(3s);
        ASSERT_TRUE(FreeRewardMgr::Instance().Claim(0.0f));
        PushNotificationMgr::Instance().Init();
        ASSERT_NE(PushNotificationMgr::Instance().Data(), nullptr);
    }

    // Only the scheduled notifications, in the order they were sent; cancellations appear in Names
    // instead.
    static std::vector<Scheduled> Journal() {
        std::vector<Scheduled> sent;
        for (const nlohmann::json& call : StandInControl::Calls("OLCB_SendLocalNotification")) {
            const nlohmann::json& a = call["args"];
            sent.push_back({a[0].get<std::string>(), a[1].get<std::string>(), a[2].get<std::string>(),
                            a[3].get<unsigned>(), a[4].get<std::string>()});
        }
        return sent;
    }
    // The name filter matches both the cancel and the send call, so the order between them can be
    // checked.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const std::string& name : StandInControl::JournalNames()) {
            if (name.find("LocalNotification") != std::string::npos) names.push_back(name);
        }
        return names;
    }
    static std::vector<unsigned> Delays() {
        std::vector<unsigned> delays;
        for (const Scheduled& s : Journal()) delays.push_back(s.delay);
        return delays;
    }
};

// The first flags set up the situation and the last two say what must come of it. The text also
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct Case {
    const char* what;
    bool online;
    bool nearlyDue;    // both rewards due in two seconds
    bool enabled;      // local notifications on in the settings record
    bool free, daily;  // which reward notifications come
};

// Adds only the parameter interface, because TestWithParam would bring in a second Test base
// beside the fixture's.
class PushNotificationTimesTest : public PushNotificationTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PushNotificationTimesTest, RewardsFarEnoughOffAreScheduledWithTheirTimeAndTheRemindersAlways) {
    const Case& c = GetParam();
    // The setting is patched before the framework starts, ahead of everything that may read it.
    if (!c.enabled) PatchAndroidConfig({{"enableLocalPN", false}});
    if (c.online) {
        // The timer of 60 is in minutes and gives the wait of 3600 seconds checked at the end.
        Online(Script(nullptr, Campaign({50}, {60})));
    } else {
        // With the server's replies dropped and no campaign text the session stays offline.
        // Neither reward is claimed in that case, and only the reminders are expected.
        server.SetReply(LoopbackServer::Reply::Dropped());
        ASSERT_TRUE(StandInControl::LoadScript(Script(nullptr, nullptr)));
        StartSettled();
        TickSettled(3);
        ASSERT_FALSE(Facade().IsOnline());
    }
    Launch();
    AchievementMgr::Instance().ResetData();
    Advance(3s);
    if (c.online) {
        ASSERT_TRUE(FreeRewardMgr::Instance().Claim(0.0f));
        // A new player's first daily reward is due at once; claimed, the next one is a day off.
        DailyRewardMgr::Instance().CheckInitRewardTime();
        ASSERT_TRUE(DailyRewardMgr::Instance().Claim());
        // The daily wait has to outlast the free one, or the two jumps below would not bring them
        // near in that order.
        ASSERT_GT(DailyRewardMgr::Instance().GetRemainSeconds(), 3600.0);
    }
    // The cast drops the fraction, so each jump stops between two and three seconds before the
    // reward is due: with 3599.4 seconds left it moves 3597 and leaves 2.4.
    if (c.nearlyDue) {
        // Both waits brought inside the margin: the free one of an hour, then the daily one.
        Advance(std::chrono::seconds(static_cast<long>(FreeRewardMgr::Instance().GetRemainSeconds())) - 2s);
        // Read only now, because the first jump shortened this wait as well.
        const double daily = DailyRewardMgr::Instance().GetRemainSeconds();
        // A wait of three seconds or less is near enough. Without the check, 1.5 seconds left
        // would give a jump of 1 - 2 = -1 and turn the clock back.
        if (daily > 3.0) Advance(std::chrono::seconds(static_cast<long>(daily)) - 2s);
    }
    PushNotificationMgr::Instance().Init();
    // Both waits are read right before the registration, since the expected delays are worked out
    // from them.
    const double freeLeft = FreeRewardMgr::Instance().GetRemainSeconds();
    const double dailyLeft = DailyRewardMgr::Instance().GetRemainSeconds();
    StandInControl::ClearJournal();

    PushNotificationMgr::Instance().RegisterLocalPushNotifications();

    // With notifications off not even the cancel call goes out, as Names would list it.
    if (!c.enabled) {
        EXPECT_TRUE(Names().empty());
        return;
    }
    ASSERT_FALSE(Names().empty());
    EXPECT_EQ(Names().front(), "OLCB_CancelAllLocalNotifications") << "cancelled before anything is scheduled";
    std::vector<unsigned> expected;
    if (c.free) expected.push_back(static_cast<unsigned>(freeLeft));
    if (c.daily) expected.push_back(static_cast<unsigned>(dailyLeft));
    // The reminders after two, three and seven days follow the rewards, and the list is compared
    // in that order.
    expected.insert(expected.end(), {172800u, 259200u, 604800u});
    EXPECT_EQ(Delays(), expected) << "free " << freeLeft << " s, daily " << dailyLeft << " s";
    // The delay above is compared with the manager's own remaining time, so this ties that time to
    // the campaign's timer.
    if (c.free) {
        EXPECT_NEAR(freeLeft, 3600.0, 1.0) << "the campaign's hour";
    }
}

// Only "far" expects both rewards. "inside_margin" and "offline" leave the three reminders alone,
// and "disabled" expects no call whatever.
INSTANTIATE_TEST_SUITE_P(Timers, PushNotificationTimesTest,
                         ::testing::Values(Case{"far", true, false, true, true, true},
                                           Case{"inside_margin", true, true, true, false, false},
                                           Case{"offline", false, false, true, false, false},
                                           Case{"disabled", true, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PushNotificationTest, TheTextsAreTheGamesNameAndTheFilledMessageInTheTextsTheSystemDraws) {
    Online(Script(nullptr, Campaign({50}, {60})));
    LaunchAndClaim();
    // The counts come from the managers, so the expected texts follow the shipped design tables
    // when these change.
    const int claimed = AchievementMgr::Instance().GetNumCompletedAchievement();
    const int total = AchievementMgr::Instance().GetTotalAchievements();
    ASSERT_GT(total, 0);
    const std::string unlocked = std::to_string(GameSave::Instance().GetCharacterUnlockedNum());

    Localization::Instance().SetLanguage(Language::English);
    StandInControl::ClearJournal();
    PushNotificationMgr::Instance().RegisterLocalPushNotifications();
    std::vector<Scheduled> sent = Journal();
    // The free reward and three reminders; the daily reward, which this test does not claim, adds
    // none.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Scheduled{"Gromble", "Your free gift is ready. Come and grab it!", "launch", 3600, "hollenbypn"}));
    EXPECT_EQ(sent[1].body, "You've claimed " + std::to_string(claimed) + " of " + std::to_string(total) +
                                " achievement stages. Come back for more!");
    EXPECT_EQ(sent[3].body, "Your team is waiting for you! Heroes unlocked: " + unlocked);

    // In Thai the texts as the pack writes them: the system draws notifications with its own fonts.
    Localization::SetThaiGlyphAdjuster([](const std::string& text) { return "adjusted:" + text; });
    // The adjuster set above marks each text that passes through it, so a body without the
    // "adjusted:" prefix shows that the raw string was taken.
    Localization::Instance().SetLanguage(Language::Thai);
    StandInControl::ClearJournal();
    PushNotificationMgr::Instance().RegisterLocalPushNotifications();
    sent = Journal();
    // Removed before the checks, because a failing ASSERT leaves the test at once and TearDown
    // does not clear the adjuster.
    Localization::SetThaiGlyphAdjuster(nullptr);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].body, Localization::Instance().GetOriginalString("PN_FREE_REWARD"));
    EXPECT_EQ(sent[0].body.rfind("adjusted:", 0), std::string::npos);
    // The total must be filled in and no brace of a placeholder left, which holds for any wording
    // of the translation.
    EXPECT_NE(sent[1].body.find(std::to_string(total)), std::string::npos) << sent[1].body;
    EXPECT_EQ(sent[1].body.find("{"), std::string::npos) << sent[1].body;
}

TEST_F(PushNotificationTest, UnknownKindsAreSkippedAndComingBackCancelsEverything) {
    Online(Script(nullptr, Campaign({50}, {60})));
    // The table is replaced before LaunchAndClaim, whose Init loads it. The unknown type 9 comes
    // first, so skipping it must not end the pass over the items.
    ASSERT_TRUE(store->Put("PushNotification/LocalPushNotificationData.json",
                           R"({"$type": "LocalPushNotificationData", "items": [
                                 {"Type": 9, "BodyTextID": "PN_FREE_REWARD"},
                                 {"Type": 3, "BodyTextID": "PN_INACTIVE_3DAY"}]})"));
    LaunchAndClaim();
    StandInControl::ClearJournal();
    PushNotificationMgr::Instance().RegisterLocalPushNotifications();
    // The free reward's hour is running, but this table has no item of a known type for it, so
    // only the three-day reminder is sent.
    EXPECT_EQ(Delays(), (std::vector<unsigned>{259200u}));

    StandInControl::ClearJournal();
    PushNotificationMgr::Instance().UnregisterLocalPushNotifications();
    EXPECT_EQ(Names(), (std::vector<std::string>{"OLCB_CancelAllLocalNotifications"}));
}

// The game's own pause and resume, as the phone sends them: leaving schedules (the reminders at least, since the
// session is offline), coming back cancels.
TEST(PushNotificationGameTest, LeavingTheGameSchedulesAndComingBackCancels) {
    HeadlessHarness harness;
    GameSession session(harness);
    ASSERT_NE(session.Start(), nullptr);
    StandInControl::ClearJournal();
    harness.Pause();
    std::vector<std::string> names;
    // The same filter as the fixture's Names, repeated because that helper is protected and this
    // test stands outside the fixture.
    for (const std::string& name : StandInControl::JournalNames()) {
        if (name.find("LocalNotification") != std::string::npos) names.push_back(name);
    }
    // One cancel and then the three reminders; a fourth send would mean a reward was scheduled
    // offline.
    EXPECT_EQ(names, (std::vector<std::string>{"OLCB_CancelAllLocalNotifications", "OLCB_SendLocalNotification",
                                               "OLCB_SendLocalNotification", "OLCB_SendLocalNotification"}));

    // Cleared again, so the calls made on leaving do not count as those of the return.
    StandInControl::ClearJournal();
    harness.Resume();
    names.clear();
    for (const std::string& name : StandInControl::JournalNames()) {
        if (name.find("LocalNotification") != std::string::npos) names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"OLCB_CancelAllLocalNotifications"}));
}

}  // namespace
}  // namespace gromble::test
