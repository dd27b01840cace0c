/*
 * Turns game happenings into analytics events: each method picks its numbers from TrackingEvents,
 * adds them to a fresh event and sends it through SkerraWrapper. Run reports depend on two
 * baselines, the medal count and the run clock at the last report, since the underlying counters
 * keep growing. WriteSingleMissionPlayedData stores a snapshot of the running run; InitializeData,
 * called by the first event that needs it, reports what an earlier launch left there and then
 * clears it. A social log-in is reported in two stages, once the user id has been answered.
 */
#include "progression/TrackingMgr.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/RunRecord.h"

namespace {

using TE = TrackingEvents;

struct HeroItem {
    const char* name;
    TE::TRACKING_ITEM_NAME item;
};

// Names are matched exactly, letter case included, by GetCharacter. A hero without a row here is
// reported as Commando.
constexpr HeroItem HERO_ITEMS[] = {
    {"Commando", TE::TRACKING_ITEM_NAME_COMMANDO},         {"Jedi", TE::TRACKING_ITEM_NAME_JEDI},
    {"KillBill", TE::TRACKING_ITEM_NAME_KILL_BILL},        {"RoboCop", TE::TRACKING_ITEM_NAME_ROBOCOP},
    {"Agent", TE::TRACKING_ITEM_NAME_AGENT},               {"SpartanWarrior", TE::TRACKING_ITEM_NAME_SPARTAN_WARRIOR},
};

// Relies on the steps from JUMP to DASH being consecutive in the manager's enumeration.
bool IsMainTutorialStep(int32_t step) { return step >= TrackingMgr::JUMP && step <= TrackingMgr::DASH; }

// Screens a step read from storage, where a damaged or cleared record may hold any number.
bool IsReportedTutorialStep(int32_t step) {
    return IsMainTutorialStep(step) || (step >= TrackingMgr::CAGE && step <= TrackingMgr::FRENZY);
}

// Seconds as the service counts them: whole, cut towards zero; nothing a clock gone wrong could turn into a wild
// int.
int32_t WholeSeconds(double seconds) {
    // Catches NaN and both infinities, which have no whole value to cut to.
    if (!std::isfinite(seconds)) return 0;
    const double cut = std::trunc(seconds);
    // The limits are checked while the value is still a double, because casting an out-of-range
    // double to int is undefined. So 3e9 becomes 2147483647, while -2.7 is cut to -2.
    if (cut <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (cut >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(cut);
}

// The caller owns the event, fills it and calls Send; leaving the caller's scope frees it.
std::unique_ptr<SkerraWrapper::TrackingEvent> NewEvent(TE::TRACKING_EVENTS id) {
    return SkerraWrapper::Instance().CreateTrackingEvent(id);
}

// Reads as zero while no run record exists, so events sent early still carry a number.
int32_t RecordValue(RecordElement element) {
    return RunRecord::HasInstance() ? RunRecord::Instance().Get(element) : 0;
}

}  // namespace

// ---- Stored run record ----

std::string TrackingMgr::SingleMissionPlayedData::ToJson() const {
    // The ordered variant writes the fields in the order they are added here. The keys must match
    // those read by FromJson.
    nlohmann::ordered_json record;
    record["distance"] = distance;
    record["medal"] = medal;
    record["stage"] = stage;
    record["time"] = time;
    record["character"] = character;
    record["currentTutorialStep"] = currentTutorialStep;
    // Written on one line. With the replace handler, invalid UTF-8 in the character name is
    // substituted; the default handler would throw.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Tolerates partial records: a missing or mistyped number reads as zero or keeps its default, and
// the other fields are still used.
TrackingMgr::SingleMissionPlayedData TrackingMgr::SingleMissionPlayedData::FromJson(const std::string& text) {
    SingleMissionPlayedData data;
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so ends in the default record below.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) {
        engine::Log::Warning("[TrackingMgr] The stored run record is not a record; ignored");
        return data;
    }
    // The pointer refers into the parsed record, so it may be used only while that record lives.
    // Null stands for a missing key or a value that is not a number.
    const auto number = [&record](const char* key) -> const nlohmann::json* {
        const auto found = record.find(key);
        return found != record.end() && found->is_number() ? &*found : nullptr;
    };
    // Goes through double so that fractions and huge numbers are handled by WholeSeconds: 12.7
    // reads as 12 and 1e12 as the largest int. It serves counts as well as times.
    const auto whole = [&number](const char* key) {
        const nlohmann::json* value = number(key);
        return value ? WholeSeconds(value->get<double>()) : 0;
    };
    if (const nlohmann::json* value = number("distance")) data.distance = value->get<float>();
    data.medal = whole("medal");
    data.stage = whole("stage");
    data.time = whole("time");
    data.currentTutorialStep = whole("currentTutorialStep");
    if (const auto found = record.find("character"); found != record.end() && found->is_string()) {
        data.character = found->get<std::string>();
    }
    return data;
}

// ---- Start-up and hooks ----

void TrackingMgr::Init() {
    // The callback captures nothing and looks the manager up when it is called.
    SkerraWrapper::Instance().RegisterConnectToFedCallback(
        [](int32_t status) { TrackingMgr::Instance().ConnectToFed(status); });
}

// The clock itself is not reset; its present reading becomes the zero point. With a mark of 250, a
// later reading of 310 gives a run of 60 seconds.
void TrackingMgr::MarkRunStart() { runStartTime = RunClock(); }

// Before initialisation there is nothing to correct, because InitializeData takes the same
// baseline itself.
void TrackingMgr::OnRunRecordLoaded() {
    // The counters of earlier launches were not earned in this one.
    if (isInitializedData) lastMedalCollected = MedalCounter();
}

int32_t TrackingMgr::MedalCounter() const { return RecordValue(RecordElement::MEDAL); }

// A run source whose function has not been set counts as zero, here and for the clock below.
int32_t TrackingMgr::SectionCount() const { return runSource.sectionCount ? runSource.sectionCount() : 0; }

float TrackingMgr::RunClock() const { return runSource.totalRunTime ? runSource.totalRunTime() : 0.0f; }

int32_t TrackingMgr::RunSeconds() const {
    // Only the run being reported: the clock runs on across restarts.
    const float elapsed = RunClock() - runStartTime;
    // A clock that has dropped below the mark gives zero, not a negative time.
    return elapsed > 0.0f ? WholeSeconds(elapsed) : 0;
}

// Meant to run once, before the first event that depends on the baselines. It uses only senders
// that do not check isInitializedData; calling SingleMissionPlayedEvent from here would recurse,
// since the flag is set last.
void TrackingMgr::InitializeData() {
    lastMedalCollected = MedalCounter();

    const std::string stored = SkerraWrapper::Instance().LoadFileUnSafe(singleMissionPlayedSaveName);
    if (!stored.empty()) {
        const SingleMissionPlayedData data = SingleMissionPlayedData::FromJson(stored);
        if (IsReportedTutorialStep(data.currentTutorialStep)) {
            TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_INTERRUPTED, data.currentTutorialStep);
        }
        // A run that covered no distance is not worth a report. The distance serves only as this
        // test and is not sent.
        if (data.distance > 0.0f) {
            SendSingleMissionPlayed(GetCharacter(data.character), data.stage, TE::TRACKING_RESULT_INTERRUPT,
                                    TE::TRACKING_RESULT_PARAM_OS_INTERRUPT, data.medal, data.time);
        }
        // Overwrites the record so that the next launch does not report the same run again.
        StoreSingleMissionPlayedData({});
    }
    isInitializedData = true;
}

void TrackingMgr::StoreSingleMissionPlayedData(const SingleMissionPlayedData& data) {
    SkerraWrapper::Instance().SaveFileUnSafe(singleMissionPlayedSaveName, data.ToJson());
}

// ---- Events ----

void TrackingMgr::ConnectToFed(int32_t status) {
    auto event = NewEvent(TE::TRACKING_EVENTS_CONNECT_TO_FED_SERVICES);
    // Zero is the one status that counts as success.
    event->AddParameter("interaction_result", static_cast<int32_t>(status == 0 ? TE::TRACKING_INTERACTION_RESULT_SUCCESS
                                                                              : TE::TRACKING_INTERACTION_RESULT_FAILURE));
    event->Send();
}

TrackingEvents::TRACKING_ITEM_NAME TrackingMgr::GetCharacter(const std::string& characterName) {
    for (const HeroItem& hero : HERO_ITEMS) {
        if (characterName == hero.name) return hero.item;
    }
    return TE::TRACKING_ITEM_NAME_COMMANDO;
}

// The step is updated before the filter below, so even a step that has no number for the service
// moves the manager's state.
void TrackingMgr::TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION tutorialAction, int32_t tutorialStep) {
    // Completion advances the stored step, whatever step was passed in; an interruption changes
    // nothing.
    if (tutorialAction == TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_COMPLETED) ++currentTutorialStep;
    else if (tutorialAction == TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED) currentTutorialStep = tutorialStep;

    int32_t progress = 0;
    // Works because the five values follow each other in the same order as the steps: step 2 gives
    // 284918 - 1 + 2 = 284919, the double jump.
    if (IsMainTutorialStep(tutorialStep)) progress = TE::TRACKING_TUTORIAL_PROGRESS_JUMP - 1 + tutorialStep;
    else if (tutorialStep == CAGE) progress = TE::TRACKING_TUTORIAL_PROGRESS_RESCUE_OF_PLAYABLE_CHARACTER_IN_AP;
    else if (tutorialStep == AIR_STRIKE) progress = TE::TRACKING_TUTORIAL_PROGRESS_FIRST_USE_OF_AIRSTRIKE_POWER_UP;
    else if (tutorialStep == FRENZY) progress = TE::TRACKING_TUTORIAL_PROGRESS_FIRST_USE_OF_FRENZY_DASH_POWER_UP;
    else return;

    auto event = NewEvent(TE::TRACKING_EVENTS_TUTORIAL_INTERACTION);
    event->AddParameter("tutorial_progress", progress);
    event->AddParameter("tutorial_action", static_cast<int32_t>(tutorialAction));
    event->Send();
}

// Takes everything as arguments and reads no manager state, so a run from storage and the live run
// share it.
void TrackingMgr::SendSingleMissionPlayed(int32_t character, int32_t progress, TE::TRACKING_RESULT result,
                                          TE::TRACKING_RESULT_PARAM resultParam, int32_t earned, int32_t time) {
    auto event = NewEvent(TE::TRACKING_EVENTS_SINGLE_MISSION_PLAYED);
    event->AddParameter("character_selected", character);
    event->AddParameter("progress_index", progress);
    event->AddParameter("result", static_cast<int32_t>(result));
    event->AddParameter("result_param", static_cast<int32_t>(resultParam));
    event->AddParameter("soft_currency1_earned", earned);
    event->AddParameter("time_spent", time);
    event->Send();
}

void TrackingMgr::SingleMissionPlayedEvent(TE::TRACKING_RESULT result, TE::TRACKING_RESULT_PARAM resultParam) {
    // Must come first: the stored record of an earlier launch is reported here, before the end of
    // this method overwrites it.
    if (!isInitializedData) InitializeData();

    const int32_t medals = MedalCounter();
    // The counter is a running total, so the share of this run is the difference. With a total of
    // 1200 and a baseline of 1150 it is 50, and 1200 becomes the baseline for the next report.
    const int32_t earned = RunRecord::HasInstance() ? medals - lastMedalCollected : 0;
    lastMedalCollected = medals;

    SendSingleMissionPlayed(GetCharacter(characterSelected), SectionCount(), result, resultParam, earned,
                            RunSeconds());
    // Until the next run marks its own start, time counts from this report.
    runStartTime = RunClock();

    // Leaving for the main menu in the middle of a main tutorial step ends that step too, so it
    // gets an event of its own.
    if (result == TE::TRACKING_RESULT_INTERRUPT && resultParam == TE::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES &&
        IsMainTutorialStep(currentTutorialStep)) {
        TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_INTERRUPTED, currentTutorialStep);
    }
    // The run has now been reported, so its snapshot must not be reported again at the next
    // launch.
    StoreSingleMissionPlayedData({});
}

void TrackingMgr::Progression() {
    if (!isInitializedData) InitializeData();
    const int32_t sections = SectionCount();
    // Only a new best is reported. With a stored stage of 7, reaching 7 again sends nothing;
    // reaching 8 stores 8 and sends it.
    if (sections <= RecordValue(RecordElement::STAGE)) return;
    RunRecord::Instance().Set(RecordElement::STAGE, sections);

    auto event = NewEvent(TE::TRACKING_EVENTS_PROGRESSION);
    event->AddParameter("progress_index", sections);
    event->Send();
}

// Reads the baselines without moving them, so it can be called repeatedly during a run; each call
// replaces the previous snapshot.
void TrackingMgr::WriteSingleMissionPlayedData() {
    SingleMissionPlayedData data;
    data.medal = RunRecord::HasInstance() ? MedalCounter() - lastMedalCollected : 0;
    data.stage = SectionCount();
    data.time = RunSeconds();
    // InitializeData reports the run only if this is above zero, so without a distance source the
    // snapshot yields no run event.
    data.distance = runSource.normalRunDistance ? runSource.normalRunDistance() : 0.0f;
    data.character = characterSelected;
    data.currentTutorialStep = currentTutorialStep;
    StoreSingleMissionPlayedData(data);
}

// Has to be called before LoadingTimes is asked for the main menu time, which is measured from
// this moment.
void TrackingMgr::StartLoadingTimer() { loadingTimeStart = engine::Clock::Now(); }

void TrackingMgr::LoadingTimes(TE::TRACKING_ACTION_NAME actionName, double loadingTime) {
    int32_t action = actionName;
    int32_t seconds = WholeSeconds(loadingTime);
    // For this action the loadingTime argument is ignored: both the action and the time are worked
    // out here.
    if (actionName == TE::TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL) {
        action = IsFirstLaunch() ? TE::TRACKING_ACTION_NAME_FIRST_LAUNCH_TIME_TO_MAIN_MENU_TUTORIAL_IN_ACTION_PHASE
                                 : TE::TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL;
        const std::chrono::duration<double> elapsed = engine::Clock::Now() - loadingTimeStart;
        seconds = WholeSeconds(elapsed.count());
    }
    auto event = NewEvent(TE::TRACKING_EVENTS_LOADING_TIMES);
    event->AddParameter("action_name", action);
    event->AddParameter("time_spent", seconds);
    event->Send();
}

// The age goes out unchanged; only the gender code is translated.
void TrackingMgr::UserDemographicsInfo(int32_t age, int32_t gender) {
    const TE::TRACKING_USER_GENDER sent = gender == 2   ? TE::TRACKING_USER_GENDER_FEMALE
                                          : gender == 1 ? TE::TRACKING_USER_GENDER_MALE
                                                        : TE::TRACKING_USER_GENDER_NOT_SHARED;
    auto event = NewEvent(TE::TRACKING_EVENTS_USER_DEMOGRAPHICS_INFO);
    event->AddParameter("user_age", age);
    event->AddParameter("user_gender", static_cast<int32_t>(sent));
    event->Send();
}

void TrackingMgr::InventoryStatus(TE::TRACKING_INVENTORY_TRIGGER inventoryTrigger) {
    if (!isInitializedData) InitializeData();
    // Asking IsFirstLaunch may read and advance the stored launch status, but only on the first
    // call in a launch.
    if (inventoryTrigger == TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH && IsFirstLaunch()) {
        inventoryTrigger = TE::TRACKING_INVENTORY_TRIGGER_FRESH_INSTALL;
    }
    auto event = NewEvent(TE::TRACKING_EVENTS_INVENTORY_STATUS);
    event->AddParameter("inventory_trigger", static_cast<int32_t>(inventoryTrigger));
    event->AddParameter("soft_currency1_balance", GameSave::Instance().MedalAmount());
    event->AddParameter("items_owned_amount", int32_t{0});
    event->AddParameter("progress_index", RecordValue(RecordElement::STAGE));
    event->AddParameter("quests_completed_amount", RecordValue(RecordElement::MINIMISSION_COMPLETED));
    event->Send();
}

// Sends nothing yet. The outcome is kept until the user id arrives, and a second log-in before
// then replaces it, so the one event describes the latest attempt.
void TrackingMgr::ConnectToSocialNetwork(bool status, const std::string& errorMsg) {
    connectToFacebookData = {status, errorMsg};
    RegisterForUserId();
}

namespace {

// The manager's user-id handler, keyed on a tag of its own. It reaches the manager through Instance, so a handler
// left behind in the facade never calls a manager that is gone.
const char USER_ID_HANDLER_KEY = 0;

// Called for both registering and unregistering. The two handlers are separate objects, and the
// address of the key, not its value, is what they have in common.
SkerraWrapper::FacebookUserIdResultCallback UserIdHandler() {
    return SkerraWrapper::FacebookUserIdResultCallback(&USER_ID_HANDLER_KEY, [](bool isSuccess, std::string userId) {
        TrackingMgr::Instance().OnFacebookGetUserIDCallback(isSuccess, userId);
    });
}

}  // namespace

void TrackingMgr::RegisterForUserId() {
    // Two log-ins before the answer still wait for one answer.
    if (!waitingForUserId) SkerraWrapper::Instance().RegisterFacebookUserIdResultCallback(UserIdHandler());
    waitingForUserId = true;
}

// Does nothing when no answer is awaited, so it may be called at any time.
void TrackingMgr::UnregisterForUserId() {
    if (waitingForUserId) SkerraWrapper::Instance().UnregisterFacebookUserIdResultCallback(UserIdHandler());
    waitingForUserId = false;
}

void TrackingMgr::OnFacebookGetUserIDCallback(bool isSuccess, const std::string& userId) {
    // One answer per log-in: the handler is gone once it has been told.
    if (!waitingForUserId) return;
    // Clears the waiting flag before the event is built, so a repeated answer stops at the check
    // above.
    UnregisterForUserId();
    const bool connected = connectToFacebookData.status;
    auto event = NewEvent(TE::TRACKING_EVENTS_CONNECT_TO_SOCIAL_NETWORK);
    event->AddParameter("connection_state", static_cast<int32_t>(connected ? TE::TRACKING_CONNECTION_STATE_SUCCESSFUL
                                                                           : TE::TRACKING_CONNECTION_STATE_FAILED));
    event->AddParameter("social_network", static_cast<int32_t>(TE::TRACKING_SOCIAL_NETWORK_FACEBOOK));
    // A real id needs both a good log-in and a good answer; otherwise the text "0" is sent.
    event->AddParameter("userid", connected && isSuccess ? userId : std::string("0"));
    event->Send();
}

void TrackingMgr::CurrencySpent(TE::TRACKING_ITEM_NAME itemName, int32_t price, TE::TRACKING_SPEND_ACTION spendAction,
                                TE::TRACKING_SCREEN purchaseLocation, int32_t spendStep) {
    SendCurrencySpent(static_cast<int32_t>(itemName), price, spendAction, purchaseLocation, spendStep);
}

// Unlike the overload above, this one reports skipped missions only and quietly ignores other
// spend actions.
void TrackingMgr::CurrencySpent(const std::string& itemName, int32_t price, TE::TRACKING_SPEND_ACTION spendAction,
                                TE::TRACKING_SCREEN purchaseLocation, int32_t spendStep) {
    if (spendAction != TE::TRACKING_SPEND_ACTION_SKIP_MISSION) return;
    // A known name is sent as its number, so "TRACKING_ITEM_NAME_MS_DASH" becomes 286873. An
    // unknown one is sent as the text itself, which keeps the event from being lost.
    if (const std::optional<TE::TRACKING_ITEM_NAME> known = TE::Parse<TE::TRACKING_ITEM_NAME>(itemName)) {
        SendCurrencySpent(static_cast<int32_t>(*known), price, spendAction, purchaseLocation, spendStep);
    } else {
        SendCurrencySpent(itemName, price, spendAction, purchaseLocation, spendStep);
    }
}

void TrackingMgr::SendCurrencySpent(const std::variant<int32_t, std::string>& itemName, int32_t price,
                                    TE::TRACKING_SPEND_ACTION spendAction, TE::TRACKING_SCREEN purchaseLocation,
                                    int32_t spendStep) {
    auto event = NewEvent(TE::TRACKING_EVENTS_CURRENCY_SPENT);
    // The visit passes the held type on to AddParameter, so a number is added as a number and a
    // text as a text.
    std::visit([&event](const auto& name) { event->AddParameter("item_name", name); }, itemName);
    event->AddParameter("item_number", int32_t{1});
    event->AddParameter("price", price);
    event->AddParameter("progress_index", RecordValue(RecordElement::STAGE));
    event->AddParameter("purchase_location", static_cast<int32_t>(purchaseLocation));
    event->AddParameter("soft_currency1_spent", price);
    event->AddParameter("spend_action", static_cast<int32_t>(spendAction));
    event->AddParameter("spend_step", spendStep);
    event->Send();
}

void TrackingMgr::CurrencyItemIncomes(TE::TRACKING_INCOME_SOURCE incomeSource, int32_t incomeStep,
                                      int32_t softCurrencyEarned, const std::string& incomeCriteria, int32_t itemName,
                                      int32_t itemAmount) {
    // Claims are rewards for a finished quest or achievement. They name what was fulfilled and
    // carry no item, which is why the item fields below are zeroed for them.
    const bool claim = incomeSource == TE::TRACKING_INCOME_SOURCE_QUEST_COMPLETED ||
                       incomeSource == TE::TRACKING_INCOME_SOURCE_ACHIEVEMENT;
    auto event = NewEvent(TE::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
    if (!claim) {
        event->AddParameter("income_criteria", int32_t{0});
    } else if (const auto known = TE::Parse<TE::TRACKING_INCOME_CRITERIA>(incomeCriteria)) {
        event->AddParameter("income_criteria", static_cast<int32_t>(*known));
    } else {
        // Text that matches no criteria is sent as it stands, as with unknown item names.
        event->AddParameter("income_criteria", incomeCriteria);
    }
    event->AddParameter("income_source", static_cast<int32_t>(incomeSource));
    event->AddParameter("income_step", incomeStep);
    event->AddParameter("item_amount01", claim ? int32_t{0} : itemAmount);
    event->AddParameter("item_amount02", int32_t{0});
    event->AddParameter("item_name01", claim ? int32_t{0} : itemName);
    event->AddParameter("item_name02", int32_t{0});
    event->AddParameter("progress_index", RecordValue(RecordElement::STAGE));
    event->AddParameter("soft_currency1_earned", softCurrencyEarned);
    event->Send();
}

void TrackingMgr::RateTheGame(TE::TRACKING_RATE_OPTIONS rateOptions) {
    auto event = NewEvent(TE::TRACKING_EVENTS_RATE_THE_GAME);
    event->AddParameter("rate_options", static_cast<int32_t>(rateOptions));
    event->Send();
}

// ---- Launch status ----

bool TrackingMgr::IsFirstLaunch() {
    // Read once and then remembered. Reading also advances the stored digit, so a second read
    // during a first launch would find 1 and take it for a normal launch.
    if (launchStatus == LAUNCH_STATUS::NOT_CHECKED) ReadLaunchStatus();
    return launchStatus == LAUNCH_STATUS::FIRST_LAUNCH;
}

// The digit must stay the last character, because ReadLaunchStatus looks at nothing else.
void TrackingMgr::StoreLaunchStatus(int32_t digit) {
    SkerraWrapper::Instance().SaveFileUnSafe(launchStatusSaveName, LAUNCH_STATUS_PREFIX + std::to_string(digit));
}

// The stored digit moves forward over launches: with nothing stored, the launch is the first and 1
// is written; the next finds 1, counts as normal and writes 2; later ones find 2 and write
// nothing.
void TrackingMgr::ReadLaunchStatus() {
    const std::string stored = SkerraWrapper::Instance().LoadFileUnSafe(launchStatusSaveName);
    // An empty text yields a null character, which is not a digit and so leads to the first-launch
    // branch. The unsigned type keeps std::isdigit defined for bytes above 127.
    const unsigned char last = stored.empty() ? '\0' : static_cast<unsigned char>(stored.back());
    if (!std::isdigit(last) || last == '0') {
        launchStatus = LAUNCH_STATUS::FIRST_LAUNCH;
        StoreLaunchStatus(1);
    } else if (last == '1') {
        // The previous launch was the first.
        launchStatus = LAUNCH_STATUS::NORMAL_LAUNCH;
        StoreLaunchStatus(2);
    } else {
        // The digit's own value becomes the status, so the numbering of LAUNCH_STATUS is part of
        // the stored format.
        launchStatus = static_cast<LAUNCH_STATUS>(last - '0');
    }
}
