/*
 * Gives the ad tests a started facade whose callbacks all append a short text to one list, so a
 * test checks which notices came, and in what order, by comparing strings. A test usually loads a
 * script built by Inventory, asks for an ad with Json or Recorded, lets TickUntil drive the
 * facade, and then reads the list. Callbacks are registered only after the facade has started.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/platform/Screen.h"
#include "framework/FrameworkFixture.h"
#include "online/framework/AdsLocation.h"

namespace gromble::test {

// A started facade over the stand-in, with a recorder of everything the game's handlers hear, in order.
class AdsTest : public FrameworkTest {
protected:
    static constexpr const char* REVIVE = SkerraFramework::AdsLocation::ENTER_SECTION_REVIVE_POPUP;
    using Status = SkerraWrapper::IV_AD_LOCATION_STATUS;
    using Request = SkerraWrapper::AdsIvPointcutRequest;

    // Game and Screen are reset before the start, so the pause count and rotation settings are
    // known when the facade comes up.
    void SetUp() override {
        FrameworkTest::SetUp();
        Game::ResetForTests();
        engine::Screen::ResetForTests();
        StartSettled();
        Facade().RegisterFullScreenAdOnScreenCallback({this, [this] { Heard("shown"); }});
        Facade().RegisterFullScreenAdFinishCallback(
            {this, [this](bool thirdParty) { Heard(std::string("closed:") + (thirdParty ? "3rd" : "own")); }});
        Facade().RegisterPauseUserMusicCallback({this, [this] { Heard("music-pause"); }});
        Facade().RegisterResumeUserMusicCallback({this, [this] { Heard("music-resume"); }});
        Facade().RegisterIVAdsAvailableCallback({this, [this](std::string location, bool available) {
                                                     Heard("available:" + location + ":" + (available ? "1" : "0"));
                                                 }});
    }

    // Game and Screen keep their state outside the fixture, so a pause left by one test would
    // shift the counts of the next.
    void TearDown() override {
        FrameworkTest::TearDown();
        Game::ResetForTests();
        engine::Screen::ResetForTests();
    }

    // A network with fill for the revive video only, unless the test adds more.
    static nlohmann::json Inventory(nlohmann::json revive = nlohmann::json::object(),
                                    nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json place = {{"status", 2}, {"rewardName", "revive"}, {"rewardAmount", 1}};
        place.update(revive);
        nlohmann::json ads = {{"loadMs", 100}, {"showMs", 500}, {"locations", {{REVIVE, place}}}};
        // The merge is shallow: a "locations" entry in extra replaces the whole map, revive
        // included, so a test that still needs the revive video lists it again.
        ads.update(extra);
        return {{"ads", ads}};
    }

    // A request whose every handler is recorded.
    Request Recorded(const std::string& location, bool waitingForDelivery) {
        Request request(location, waitingForDelivery);
        request.onAdRequest = [this] { Heard("request"); };
        request.onAdLoaded = [this] { Heard("loaded"); };
        request.onAdView = [this] { Heard("view"); };
        request.onAdFinished = [this](bool waiting) { Heard(std::string("finished:") + (waiting ? "1" : "0")); };
        request.onIncentivizedAdReward = [this](bool res, const std::string& name, int32_t amount,
                                                const std::string& where) {
            // The bool prints as a digit, so a delivered reward of 25 reads "reward:1:revive:25:"
            // followed by the location.
            Heard("reward:" + std::to_string(res) + ":" + name + ":" + std::to_string(amount) + ":" + where);
        };
        request.onAdError = [this] { Heard("error"); };
        return request;
    }

    static std::string Json(const std::string& location) { return nlohmann::json{{"ads_location", location}}.dump(); }

    // Ticks until the predicate holds; false when it never did within the ticks given.
    bool TickUntil(const std::function<bool()>& done, int maxTicks = 200) {
        for (int i = 0; i < maxTicks; ++i) {
            if (done()) return true;
            Tick();
        }
        // The predicate is checked before each tick and once more here, so a change made by the
        // last tick still counts.
        return done();
    }

    void Heard(const std::string& what) { heard.push_back(what); }
    // Matches the whole text, so "finished:" alone does not find "finished:0".
    bool HeardAny(const std::string& what) const {
        for (const std::string& h : heard)
            if (h == what) return true;
        return false;
    }

    std::vector<std::string> heard;
};

}  // namespace gromble::test
