// The booster offer as the booster sequence adds it at the start of a run, over the native stand-in's ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/SaveMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingEvents.h"
#include "ui/PopupBooster.h"
#include "RunMenusFixture.h"

namespace gromble::test {
namespace {

using Mode = PopupBooster::EBoosterMode;
using Result = PopupBooster::BoosterType;
// The two ad places. The same strings serve as keys of the scripted locations, as arguments to the
// framework and as the pointcuts a case expects.
constexpr const char* ROCKET = PopupBooster::ROCKET_VIDEO;
constexpr const char* DOUBLE = PopupBooster::DOUBLE_MEDAL_VIDEO;
constexpr const char* OFFER = "UI/Back/PopupBooster";
// Rocket and helicopter are one booster under two names: this button sits in HelicopterContainer,
// spends BoosterHelicopterAmount and results in Result::HELICOPTER.
const std::string ROCKET_BUTTON = std::string(OFFER) + "/Cards/HelicopterContainer/RocketButton";
const std::string DOUBLE_BUTTON = std::string(OFFER) + "/Cards/DoubleMedalsContainer/DoubleMedalsButton";

// A test first arranges what the player has, medals, owned boosters, videos and the connection,
// and then calls Open, because the offer picks its modes from that state. Open also clears the
// logged events and the journal, so counts made afterwards cover this one offer.
class PopupBoosterTest : public RunMenusTest {
protected:
    void SetUp() override {
        RunMenusTest::SetUp();
        if (HasFatalFailure()) return;
        // The prices are read from the settings, and balances and expected texts are built from
        // them, so the tests hold at whatever prices are configured.
        rocketPrice = GameSettingMgr::Instance().GetRocketBoosterCost();
        doublePrice = GameSettingMgr::Instance().GetDoubleBoosterCost();
        // With no medals and nothing owned, neither booster can be had until a test supplies the
        // means.
        SetBalance(0);
        GameSave::Instance().SetBoosterHelicopterAmount(0);
        GameSave::Instance().SetBoosterDoubleMedalsAmount(0);
    }
    void TearDown() override {
        // There may be no offer left, for instance when a test failed before opening one. Where
        // there is one, it goes before the base class tears down, and the frame after it lets the
        // destruction take effect.
        if (PopupBooster* offer = popup.Get()) offer->Owner().Destroy();
        Frames(1);
        SkerraWrapper::Instance().SetOnlineForTests(false);
        RunMenusTest::TearDown();
    }

    // The amount is set before SaveLastMedal, so the value GetLastMedal returns starts from this
    // balance as well.
    static void SetBalance(int medals) {
        GameSave::Instance().SetMedalAmount(medals);
        GameSave::Instance().SaveLastMedal();
    }
    // Videos on offer at these places and none at the other booster place, which the framework has been told.
    void OfferVideos(const std::vector<std::string>& places, nlohmann::json place = nlohmann::json::object()) {
        nlohmann::json entry = {{"status", 2}, {"rewardName", "booster"}, {"rewardAmount", 1}};
        // Merges the case's own keys over the defaults. {"errorCode", 3} gives an entry with the
        // three defaults plus the error, and a key that is already there would be replaced.
        entry.update(place);
        nlohmann::json locations = nlohmann::json::object();
        for (const std::string& p : places) locations[p] = entry;
        StandInControl::LoadScript({{"ads", {{"loadMs", 100}, {"showMs", 500}, {"locations", locations}}}});
        SkerraWrapper& framework = SkerraWrapper::Instance();
        const bool online = framework.IsOnline();
        // The places are asked for while online whatever the test has set, and the former state is
        // put back at the end. That is how a case can have videos known to the framework and still
        // show its offer offline.
        framework.SetOnlineForTests(true);
        for (const char* p : {ROCKET, DOUBLE}) {
            framework.CheckIncentivesedAdsAvailable(nlohmann::json{{"ads_location", p}}.dump());
        }
        // Waits until both places agree with the list. For {ROCKET} the rocket's place must have a
        // video and the other must have none, so what an earlier case offered there cannot leak
        // into this one.
        ASSERT_TRUE(FramesUntil([&] {
            for (const char* p : {ROCKET, DOUBLE}) {
                const bool listed = std::find(places.begin(), places.end(), p) != places.end();
                if (framework.IsIVAdsAvailable(p) != listed) return false;
            }
            return true;
        }));
        framework.SetOnlineForTests(online);
    }
    // Added and shown as the booster sequence does, and open for presses.
    PopupBooster* Open() {
        UIElement* element = ui->AddUIElement("UI/PopupBooster", UIManager::ElementLayer::BACK);
        popup = dynamic_cast<PopupBooster*>(element);
        // An EXPECT, since ASSERT cannot return from a function that gives back a value. Callers
        // have to check the result for null.
        EXPECT_NE(popup.Get(), nullptr);
        if (!popup) return nullptr;
        // Cleared after the offer is added and before it is shown, so the sound and the pointcuts
        // of the showing itself are still counted.
        harness.Events().Clear();
        StandInControl::ClearJournal();
        popup->UpdateLocalization();
        popup->Show();
        // Copied right after Show, before any frame runs, so that requests made while the offer
        // opens do not mix in.
        pointcutsAtShow = Pointcuts();
        EXPECT_TRUE(FramesUntil([&] { return popup->IsEnabled(); }, 120));
        return popup.Get();
    }
    // The clip a sound plays, as the sound manager logs it.
    std::string SoundName(SoundDefine::UI sound) {
        harness.Events().Clear();
        SoundMgr::Instance().PlaySFX_UI(sound);
        const Strings names = Sounds();
        harness.Events().Clear();
        return names.empty() ? "<none>" : names[0];
    }
    // Counts from the last clearing of the journal, which Open does, so a second offer in the same
    // test starts again at 0.
    int TrackingEventsOf(int type) {
        int count = 0;
        for (const auto& event : StandInControl::SentTrackingEvents()) count += event["type"] == type ? 1 : 0;
        return count;
    }
    std::string Stored(const char* key) { return session.Stored(key); }
    // The texts the button shows, one per layout of its face.
    static Strings TextsOf(const std::string& button) {
        Strings texts;
        for (const char* layout : {"/Medals/Text", "/WatchAds/Text", "/Free/Text"}) {
            const engine::SceneObject* object = engine::SceneObject::Find(button + layout);
            const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
            texts.push_back(text != nullptr ? text->GetText() : "<none>");
        }
        return texts;
    }

    int rocketPrice = 0, doublePrice = 0;
    engine::Ref<PopupBooster> popup;
    Strings pointcutsAtShow;
};

// The cases spell out an order of preference: an owned booster is free, otherwise a usable video
// pays for it, otherwise medals do. In medal mode a booster is shown only if the balance reaches
// its price. The pointcut is the first place still without a usable video, the rocket's before the
// other, and none if both have one or both boosters are owned with videos at hand.
TEST_F(PopupBoosterTest, TheOfferShowsWhatThePlayerCanHaveAndFetchesOneVideoPlaceAtATime) {
    struct Case {
        const char* name;
        int balance;  // -1: the higher price exactly
        int ownedRockets, ownedDoubles;
        std::vector<std::string> videos;
        bool online, adsDisabled;
        Mode rocketMode, doubleMode;
        bool rocketShown, doubleShown;
        Strings pointcuts;
    };
    const Case cases[] = {
        {"nothing to have", 0, 0, 0, {}, false, false, Mode::Medal, Mode::Medal, false, false, {ROCKET}},
        {"exactly the price", -1, 0, 0, {}, true, false, Mode::Medal, Mode::Medal, true, true, {ROCKET}},
        {"owned boosters beat videos", 0, 2, 1, {ROCKET, DOUBLE}, true, false, Mode::Free, Mode::Free, true, true, {}},
        {"both videos", 0, 0, 0, {ROCKET, DOUBLE}, true, false, Mode::Ads, Mode::Ads, true, true, {}},
        {"the rocket's video only", 0, 0, 0, {ROCKET}, true, false, Mode::Ads, Mode::Medal, true, false, {DOUBLE}},
        {"videos but offline", 0, 0, 0, {ROCKET, DOUBLE}, false, false, Mode::Medal, Mode::Medal, false, false, {ROCKET}},
        {"videos but ads off", 0, 0, 0, {ROCKET, DOUBLE}, true, true, Mode::Medal, Mode::Medal, false, false, {ROCKET}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferVideos(c.videos);
        // The higher of the two prices makes both boosters affordable from one balance. If they
        // cost 200 and 300, the balance would be 300, which meets the dearer one exactly.
        SetBalance(c.balance < 0 ? std::max(rocketPrice, doublePrice) : c.balance);
        GameSave::Instance().SetBoosterHelicopterAmount(c.ownedRockets);
        GameSave::Instance().SetBoosterDoubleMedalsAmount(c.ownedDoubles);
        // Set after OfferVideos, which puts back the state it found and would otherwise decide it.
        SkerraWrapper::Instance().SetOnlineForTests(c.online);
        SkerraWrapper::Instance().SetDisableAds(c.adsDisabled);
        GameSettingMgr::Instance().SetDisabledAdsForTests(c.adsDisabled);
        // Counted before the offer exists, so the difference later is the offer's own
        // subscription.
        const std::size_t handlers = SkerraWrapper::Instance().IVAdsAvailableHandlers().Size();
        const std::string popupSound = SoundName(SoundDefine::UI::POPUP);
        PopupBooster* offer = Open();
        ASSERT_NE(offer, nullptr);

        EXPECT_EQ(pointcutsAtShow, c.pointcuts);
        EXPECT_EQ(offer->RocketButton().mode, c.rocketMode);
        EXPECT_EQ(offer->DoubleCoinButton().mode, c.doubleMode);
        EXPECT_EQ(offer->IsHelicopterOffered(), c.rocketShown);
        EXPECT_EQ(offer->IsDoubleMedalsOffered(), c.doubleShown);
        EXPECT_EQ(offer->RocketButton().price, rocketPrice);
        EXPECT_EQ(offer->DoubleCoinButton().price, doublePrice);
        // With ads on, the offer listens for videos that become available, one handler more than
        // before. With ads off it does not subscribe at all.
        EXPECT_EQ(SkerraWrapper::Instance().IVAdsAvailableHandlers().Size(), handlers + (c.adsDisabled ? 0 : 1));
        // What a button should read in each mode. Two owned rockets give "Free (2)", medal mode
        // gives the bare price.
        auto expectedText = [](Mode mode, int price, int owned) -> std::string {
            switch (mode) {
                case Mode::Medal: return std::to_string(price);
                case Mode::Free: return "Free (" + std::to_string(owned) + ")";
                default: return "Watch video";
            }
        };
        const std::string rocketText = expectedText(c.rocketMode, rocketPrice, c.ownedRockets);
        const std::string doubleText = expectedText(c.doubleMode, doublePrice, c.ownedDoubles);
        // The three layouts carry the same text whether or not they are the one shown, so
        // switching the face needs no new text.
        EXPECT_EQ(TextsOf(ROCKET_BUTTON), (Strings{rocketText, rocketText, rocketText}));
        EXPECT_EQ(TextsOf(DOUBLE_BUTTON), (Strings{doubleText, doubleText, doubleText}));
        // The face shows the way to pay.
        EXPECT_EQ(engine::SceneObject::Find(ROCKET_BUTTON + "/Free")->ActiveSelf(), c.rocketMode == Mode::Free);
        EXPECT_EQ(engine::SceneObject::Find(ROCKET_BUTTON + "/WatchAds")->ActiveSelf(), c.rocketMode == Mode::Ads);
        EXPECT_EQ(CountOf(Sounds(), popupSound), 1);

        popup->Owner().Destroy();
        Frames(1);
        EXPECT_EQ(SkerraWrapper::Instance().IVAdsAvailableHandlers().Size(), handlers) << "unsubscribed when gone";
        // Both switches are put back, since they are shared state that later cases and tests would
        // otherwise inherit.
        GameSettingMgr::Instance().SetDisabledAdsForTests(false);
        SkerraWrapper::Instance().SetDisableAds(false);
    }
}

// Buys once with medals and once from stock. Both close the offer and leave their choice in
// PopupBooster::boosterResult, but only the first may touch the balance and count as spending.
TEST_F(PopupBoosterTest, MedalsAtExactlyThePriceOrAnOwnedBoosterStartTheRunOnce) {
    SkerraWrapper::Instance().SetOnlineForTests(true);
    // Medals: the whole balance goes, and the spend is counted.
    SetBalance(rocketPrice);
    const std::string buySound = SoundName(SoundDefine::UI::BUY_ITEM);
    PopupBooster* offer = Open();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->IsHelicopterOffered());
    ASSERT_TRUE(Press(ROCKET_BUTTON));
    EXPECT_EQ(GameSave::Instance().MedalAmount(), 0);
    EXPECT_EQ(GameSave::Instance().GetLastMedal(), 0);
    EXPECT_EQ(PopupBooster::boosterResult, Result::HELICOPTER);
    EXPECT_EQ(CountOf(Sounds(), buySound), 1);
    EXPECT_EQ(TrackingEventsOf(TrackingEvents::TRACKING_EVENTS_CURRENCY_SPENT), 1);
    // The offer stops taking presses at once. NeedDestroy follows only when the closing clip has
    // run, and the test then destroys the object itself.
    EXPECT_FALSE(offer->IsEnabled());
    ASSERT_TRUE(FramesUntil([&] { return offer->NeedDestroy(); }, 120)) << "the closing clip ends the offer";
    offer->Owner().Destroy();
    Frames(1);

    // Owned: one fewer, stored at once; no medals and nothing counted as spent.
    SetBalance(500);
    GameSave::Instance().SetBoosterDoubleMedalsAmount(2);
    offer = Open();
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->DoubleCoinButton().mode, Mode::Free);
    // Two are owned and two presses follow. Were the second to act, 0 would be left instead of 1.
    ASSERT_TRUE(Press(DOUBLE_BUTTON));
    ASSERT_TRUE(Press(DOUBLE_BUTTON));  // closing already: a second press starts nothing
    EXPECT_EQ(PopupBooster::boosterResult, Result::DOUBLE_MEDAL);
    EXPECT_EQ(GameSave::Instance().BoosterDoubleMedalsAmount(), 1);
    EXPECT_EQ(Stored(GameSave::KEY_BOOSTER_DOUBLE_MEDALS), "1");
    EXPECT_EQ(GameSave::Instance().MedalAmount(), 500);
    EXPECT_EQ(TrackingEventsOf(TrackingEvents::TRACKING_EVENTS_CURRENCY_SPENT), 0);
}

// Each case presses for a video, waits for the outcome and then lets more frames pass. What
// decides is the reward, not the end of the video: it counts even when it comes after the finish,
// and a finish without it gives nothing. Pause and loading screen are given back once in every
// case.
TEST_F(PopupBoosterTest, AVideoStartsItsBoosterOnlyForItsRewardAndGivesThePauseBackOnce) {
    struct Case {
        const char* name;
        nlohmann::json place;
        bool secondPress;
        Result result;
    };
    const Case cases[] = {
        {"reward, then finish", nlohmann::json::object(), false, Result::DOUBLE_MEDAL},
        {"finish, then a late reward", {{"rewardAfterFinish", true}, {"rewardDelayMs", 800}}, false, Result::DOUBLE_MEDAL},
        {"finish and no reward", {{"rewardAfterFinish", true}, {"rewardDelayMs", 1 << 30}}, false, Result::NONE},
        {"error", {{"errorCode", 3}}, false, Result::NONE},
        {"a second press while waiting", nlohmann::json::object(), true, Result::DOUBLE_MEDAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkerraWrapper::Instance().SetOnlineForTests(true);
        OfferVideos({ROCKET, DOUBLE}, c.place);
        // Taken before the offer opens. The same value has to return after the video, so neither
        // the offer nor the request may leave a pause behind.
        const int pauses = Game::GetPauseCount();
        PopupBooster* offer = Open();
        ASSERT_NE(offer, nullptr);
        ASSERT_EQ(offer->DoubleCoinButton().mode, Mode::Ads);
        ASSERT_TRUE(Press(DOUBLE_BUTTON));
        // The loading screen covers the offer; a second tap in the same moment still reaches the handler.
        if (c.secondPress) offer->OnWatchVideoButtonPress();
        // The same for the case with two presses: a second request would make it 2.
        EXPECT_EQ(Game::GetPauseCount(), pauses + 1) << "one pause for the request";
        EXPECT_EQ(ui->GetLoadingCount(), 1);
        EXPECT_TRUE(offer->DoubleCoinButton().isTriggeringAd);

        // The flag falls when the outcome is settled, with or without a reward, so the result is
        // read only after that.
        ASSERT_TRUE(FramesUntil([&] { return !offer->DoubleCoinButton().isTriggeringAd; }, 60 * 10));
        Frames(1);
        EXPECT_EQ(PopupBooster::boosterResult, c.result);
        EXPECT_EQ(ui->GetLoadingCount(), 0);
        EXPECT_EQ(Game::GetPauseCount(), pauses);
        // A reward counts as one income of an item, a failed video as none.
        const int incomes = c.result == Result::NONE ? 0 : 1;
        EXPECT_EQ(TrackingEventsOf(TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES), incomes);
        if (c.result == Result::NONE) {
            // The offer stays open after a video that brought nothing, and the button turns to
            // medals although the balance here is 0.
            EXPECT_EQ(offer->DoubleCoinButton().mode, Mode::Medal) << "falls back to medals at its price";
            EXPECT_EQ(offer->DoubleCoinButton().price, doublePrice);
            EXPECT_TRUE(offer->IsEnabled());
        }

        // Whatever the framework still says about this video changes nothing.
        Frames(60 * 3);
        EXPECT_EQ(PopupBooster::boosterResult, c.result);
        EXPECT_EQ(TrackingEventsOf(TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES), incomes);
        // A late message that gave the pause back a second time would show here as one less than
        // at the start.
        EXPECT_EQ(Game::GetPauseCount(), pauses);
        EXPECT_EQ(ui->GetLoadingCount(), 0);
        popup->Owner().Destroy();
        Frames(1);
    }
}

// First the plain timeout, with time stopped and then running, next the same timeout while a video
// is awaited. In the second part the offer has to outlive its show time and then still close
// without a booster.
TEST_F(PopupBoosterTest, TheOfferClosesByItselfOnGameTimeButNotWhileAVideoIsAwaited) {
    PopupBooster* offer = Open();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->IsHelicopterOffered());
    EXPECT_FALSE(offer->IsDoubleMedalsOffered());
    // Standing still, it stays.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    // As many frames as the limit of the wait below, within which the offer does close once time
    // runs. That it is still open here is therefore due to the time scale, not to too short a
    // wait.
    Frames(60 * 8);
    EXPECT_TRUE(offer->IsEnabled());
    ASSERT_TRUE(engine::Time::SetTimeScale(1.0f));
    ASSERT_TRUE(FramesUntil([&] { return !offer->IsEnabled(); }, 60 * 8));
    // The offer closes in one of the first frames past its show time, so the run time lies above
    // it by less than 0.1.
    EXPECT_GT(offer->RunTime(), offer->PopupShowTime());
    EXPECT_LT(offer->RunTime(), offer->PopupShowTime() + 0.1f);
    EXPECT_EQ(PopupBooster::boosterResult, Result::NONE);
    ASSERT_TRUE(FramesUntil([&] { return offer->NeedDestroy(); }, 120));
    offer->Owner().Destroy();
    Frames(1);

    // A video asked for late: its closing without reward holds the offer through the grace, on the game's time.
    SkerraWrapper::Instance().SetOnlineForTests(true);
    OfferVideos({ROCKET, DOUBLE}, {{"rewardAfterFinish", true}, {"rewardDelayMs", 1 << 30}});
    offer = Open();
    ASSERT_NE(offer, nullptr);
    // Pressing within the last half second makes the timeout fall due while the reward is still
    // awaited.
    ASSERT_TRUE(FramesUntil([&] { return offer->RunTime() > offer->PopupShowTime() - 0.5f; }, 60 * 8));
    ASSERT_TRUE(Press(ROCKET_BUTTON));
    // Half a second past the show time. The plain timeout above has closed by 0.1, so an offer
    // open here is being held.
    ASSERT_TRUE(FramesUntil([&] { return offer->RunTime() > offer->PopupShowTime() + 0.5f; }, 60 * 8));
    EXPECT_TRUE(offer->IsEnabled()) << "held while the reward may still come";
    ASSERT_TRUE(FramesUntil([&] { return !offer->IsEnabled(); }, 60 * 4));
    // The wait ended without a reward, so the button is back to medals and the offer closes by its
    // timeout with no result.
    EXPECT_EQ(offer->RocketButton().mode, Mode::Medal);
    EXPECT_EQ(PopupBooster::boosterResult, Result::NONE);
}

// Here the videos arrive after the offer is shown, so the change has to come through the handler
// it subscribed, not from the choice made at opening.
TEST_F(PopupBoosterTest, AVideoThatBecomesAvailableSwitchesItsBoosterAndFetchesTheNextPlace) {
    SkerraWrapper::Instance().SetOnlineForTests(true);
    GameSave::Instance().SetBoosterHelicopterAmount(1);
    PopupBooster* offer = Open();
    ASSERT_NE(offer, nullptr);
    // Nothing owned, no medals and no video yet: the double medals are hidden and must appear when
    // their video does.
    ASSERT_FALSE(offer->IsDoubleMedalsOffered());
    harness.Events().Clear();
    // Returns once the framework lists both places, so the modes can be read straight away.
    OfferVideos({ROCKET, DOUBLE});
    EXPECT_EQ(offer->RocketButton().mode, Mode::Free) << "an owned booster stays free";
    EXPECT_EQ(offer->DoubleCoinButton().mode, Mode::Ads);
    EXPECT_TRUE(offer->IsDoubleMedalsOffered());
    // The price is kept in ads mode too, because a video without reward falls back to it.
    EXPECT_EQ(offer->DoubleCoinButton().price, doublePrice);
}

}  // namespace
}  // namespace gromble::test
