// The control interface that tests use to script and inspect the stand-in. The game never calls it; its names
// carry their own prefix so that they can never be mistaken for the library's.

#include <string>

#include "online/native/AdInventory.h"
#include "online/native/StandIn.h"

using standin::Callbacks;
using standin::Library;

namespace {

Library& L() { return Library::Instance(); }

int Int(const nlohmann::json& j, const char* key) { return j.value(key, 0); }
std::string Text(const nlohmann::json& j, const char* key) { return j.value(key, std::string()); }

// Builds the delivery of one scripted callback; the callback slot is read when the event is delivered, so a
// registration made after scheduling still receives it. Returns an empty function for an unknown name.
std::function<void()> MakeDelivery(const nlohmann::json& j, bool& anyThread) {
    const std::string name = Text(j, "callback");
    const int adType = Int(j, "adType"), adProvider = Int(j, "adProvider");
    const std::string location = Text(j, "location");
    anyThread = true;

    auto adTriple = [&](standin::IntIntTextCallback Callbacks::*slot, int second) {
        return [slot, adType, second, location] {
            if (auto cb = L().GetCallback(slot)) cb(adType, second, location.c_str());
        };
    };
    if (name == "OnAdLoaded") return adTriple(&Callbacks::onAdLoaded, adProvider);
    if (name == "OnAdView") return adTriple(&Callbacks::onAdView, adProvider);
    if (name == "OnAdClicked") return adTriple(&Callbacks::onAdClicked, adProvider);
    if (name == "OnAdFinished") return adTriple(&Callbacks::onAdFinished, adProvider);
    if (name == "OnAdRequest") return adTriple(&Callbacks::onAdRequest, adProvider);
    if (name == "OnAdChangeProvider") return adTriple(&Callbacks::onAdChangeProvider, adProvider);
    if (name == "OnAdCheckAdAvailable") return adTriple(&Callbacks::onAdCheckAdAvailable, Int(j, "status"));
    if (name == "OnAdError") {
        const int errorCode = Int(j, "errorCode");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::onAdError)) cb(adType, adProvider, errorCode, location.c_str());
        };
    }
    if (name == "OnIncentivizedAdReward") {
        const int delivered = j.value("rewardDelivered", false) ? 1 : 0;
        const int amount = Int(j, "rewardAmount");
        const std::string rewardName = Text(j, "rewardName");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::onIncentivizedAdReward))
                cb(adType, adProvider, delivered, amount, rewardName.c_str(), location.c_str());
        };
    }
    if (name == "OnAdInGameRedirectTo") {
        const std::string destination = Text(j, "destination");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::onAdInGameRedirectTo)) cb(adType, destination.c_str());
        };
    }
    auto plain = [](standin::VoidCallback Callbacks::*slot) {
        return [slot] {
            if (auto cb = L().GetCallback(slot)) cb();
        };
    };
    auto text = [&](standin::TextCallback Callbacks::*slot) {
        return [slot, location] {
            if (auto cb = L().GetCallback(slot)) cb(location.c_str());
        };
    };
    if (name == "OnAdHasResumedUserMusic") return plain(&Callbacks::onAdHasResumedUserMusic);
    if (name == "OnAdWillPauseUserMusic") return plain(&Callbacks::onAdWillPauseUserMusic);
    if (name == "OnMRAIDBannerWillExpand") return text(&Callbacks::onMRAIDBannerWillExpand);
    if (name == "OnMRAIDBannerWasClosed") return text(&Callbacks::onMRAIDBannerWasClosed);
    if (name == "UserMusicStatusChanged") {
        const int playing = j.value("playing", false) ? 1 : 0;
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::userMusicStatusChanged)) cb(playing);
        };
    }
    if (name == "TriggerPointcut") {
        const int actionType = Int(j, "actionType"), result = j.value("result", true) ? 1 : 0;
        const std::string data = Text(j, "json");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::triggerPointcut)) cb(actionType, result, data.c_str());
        };
    }
    if (name == "OrrinInit") {
        const int opCode = Int(j, "opCode"), errorCode = Int(j, "errorCode");
        const std::string response = Text(j, "response");
        return [=] { L().DeliverOrrinInit(opCode, errorCode, response); };
    }
    // Any social or game-service slot ("Fb.LoginChanged", "GameAPI.UserIdResult" ...), with the arguments its kind
    // takes: "success" (bool), "text" and "error".
    if (name == "Social") {
        const std::string slot = Text(j, "slot");
        const int success = j.value("success", true) ? 1 : 0;
        const std::string text = Text(j, "text"), error = Text(j, "error");
        const auto kind = slot.substr(slot.find('.') + 1);
        if (kind == "LoginChanged" || kind == "PostResult")
            return [=] {
                if (auto cb = reinterpret_cast<standin::IntTextCallback>(L().GetSocialCallback(slot))) cb(success, text.c_str());
            };
        if (kind == "UserIdResult" || kind == "UserNameResult" || kind == "UserAvatarResult")
            return [=] {
                if (auto cb = reinterpret_cast<standin::IntTextTextCallback>(L().GetSocialCallback(slot)))
                    cb(success, text.c_str(), error.c_str());
            };
        if (kind == "AccessTokenResult")
            return [=] {
                if (auto cb = reinterpret_cast<standin::TextCallback>(L().GetSocialCallback(slot))) cb(text.c_str());
            };
        if (slot.find('.') == std::string::npos) return {};
        return [=] {
            if (auto cb = reinterpret_cast<standin::IntCallback>(L().GetSocialCallback(slot))) cb(success);
        };
    }
    if (name == "ImportFriends") {
        const int success = j.value("success", true) ? 1 : 0;
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::baltusImportFriendsResult)) cb(success);
        };
    }
    if (name == "TransactionCompleted") {
        const std::string items = Text(j, "items");
        const int result = Int(j, "result");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::transactionCompleted)) cb(items.c_str(), result);
        };
    }

    // The library's start-up notice: on the main thread unless the test asks for a thread of the library's
    // own, which the real library may use too.
    if (name == "InitDone") {
        anyThread = j.value("anyThread", false);
        return plain(&Callbacks::initDone);
    }
    // The configuration-refreshed notice likewise; the library counts itself refreshed either way.
    if (name == "ConfigRefreshed") {
        anyThread = j.value("anyThread", false);
        return [] { L().DeliverCrmRefreshed(); };
    }

    // These act at once on screen and framework state: the real library makes them on the main thread.
    anyThread = false;
    if (name == "LockOrientation") {
        const int value = Int(j, "value");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::lockOrientation)) cb(value);
        };
    }
    if (name == "RestoreOrientation") return plain(&Callbacks::restoreOrientation);
    if (name == "GetCrmConfig") {
        const int success = j.value("success", true) ? 1 : 0;
        const std::string response = Text(j, "response");
        return [=] {
            if (auto cb = L().GetCallback(&Callbacks::getCrmConfig)) cb(success, response.c_str());
        };
    }
    return {};
}

}  // namespace

OLCB_EXPORT void OLSI_Reset() { L().Reset(); }

OLCB_EXPORT int OLSI_LoadScript(const char* json) { return json && L().LoadScript(json) ? 0 : 1; }

OLCB_EXPORT void OLSI_SetNetwork(int online) { L().SetOnline(online != 0); }

OLCB_EXPORT void OLSI_SetDeliveryThread(int worker) { L().SetWorkerDelivery(worker != 0); }

OLCB_EXPORT void OLSI_WaitForDeliveries() { L().WaitForDeliveries(); }

OLCB_EXPORT void OLSI_SetModuleFailures(int mask) { L().SetModuleFailures(mask); }

OLCB_EXPORT void OLSI_FailNextSaveRename() { L().SetFailNextRename(true); }

// Schedules one library callback, described as JSON ({"callback":"OnAdLoaded","adType":1,...}), at library
// time + delay. Returns 0, or 1 for a description the stand-in does not know.
OLCB_EXPORT int OLSI_ScheduleCallback(const char* json, unsigned delayMs) {
    if (!json) return 1;
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return 1;
    bool anyThread = false;
    auto deliver = MakeDelivery(parsed, anyThread);
    if (!deliver) return 1;
    L().Schedule(delayMs, anyThread, std::move(deliver));
    return 0;
}

OLCB_EXPORT int OLSI_PendingEvents() { return L().PendingEvents(); }

OLCB_EXPORT unsigned long long OLSI_GetTime() { return L().Time(); }

// The journal as a JSON array of {"fn", "args", "t"}: size query, then fill.
OLCB_EXPORT int OLSI_GetJournalSize() { return static_cast<int>(L().JournalText().size()); }

OLCB_EXPORT void OLSI_GetJournal(char* buffer, int capacity) {
    standin::FillBuffer(L().JournalText(), buffer, capacity);
}

OLCB_EXPORT void OLSI_ClearJournal() { L().ClearJournal(); }

// The location of the ad of a type (AdType) now on screen: size query, then fill; 0 when none is up.
OLCB_EXPORT int OLSI_GetShownAdSize(int adType) {
    return static_cast<int>(standin::AdInventory::Instance().Shown(adType).size());
}

OLCB_EXPORT void OLSI_GetShownAd(int adType, char* buffer, int capacity) {
    standin::FillBuffer(standin::AdInventory::Instance().Shown(adType), buffer, capacity);
}
