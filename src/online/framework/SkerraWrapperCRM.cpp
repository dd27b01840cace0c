// The CRM side of the facade: the pointcut table that turns the places the game marks into CRM locations, the
// actions the CRM service answers with (one a tick), and the configuration-refreshed notice.

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/EventLog.h"
#include "online/bridge/CRM.h"
#include "online/framework/SkerraWrapper.h"

namespace {

constexpr size_t POINTCUT_PARAM_SLOTS = 3;

std::string Text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// ---- The pointcut table ----

std::optional<SkerraWrapper::PointcutsList> SkerraWrapper::PointcutsList::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    PointcutsList list;
    const auto pointcuts = json.find("Pointcuts");
    if (pointcuts == json.end() || !pointcuts->is_array()) return list;
    for (const nlohmann::json& entry : *pointcuts) {
        if (!entry.is_object()) continue;
        PointcutData data{Text(entry, "Name"), Text(entry, "Location"), {}};
        const auto params = entry.find("Params");
        if (params != entry.end() && params->is_array()) {
            for (const nlohmann::json& param : *params)
                if (param.is_object()) data.Params.push_back({Text(param, "ParamName"), Text(param, "ParamValue")});
        }
        list.Pointcuts.push_back(std::move(data));
    }
    return list;
}

void SkerraWrapper::LoadPointcuts() {
    std::shared_ptr<PointcutsList> table = engine::Resources::Load<PointcutsList>(PointcutsList::PATH);
    if (!table) {
        // The game plays on without marketing: every trigger then does nothing.
        engine::Log::Error("[SkerraWrapper] Missing or unreadable pointcut table " + std::string(PointcutsList::PATH));
        m_pointcutsData.reset();
        m_isLoadedPointcuts = false;
        return;
    }
    m_pointcutsData = *table;
    m_isLoadedPointcuts = true;
}

const std::vector<std::string>& SkerraWrapper::PointcutStringList() {
    if (!m_pointcutStringList) {
        std::vector<std::string> names;
        if (m_pointcutsData)
            for (const PointcutData& data : m_pointcutsData->Pointcuts) names.push_back(data.Name);
        m_pointcutStringList = std::move(names);
    }
    return *m_pointcutStringList;
}

// ---- Start ----

void SkerraWrapper::Start_CRM() {
    m_CRMEventQueue.Clear();
    configRefreshedQueue.Clear();
    LoadPointcuts();
    s_isConfigRefreshed = false;
}

// ---- Triggers ----

void SkerraWrapper::TriggerPointcut(const std::string& name) {
    engine::EventLog::Instance().Record(engine::EventLog::POINTCUT, name);
    if (!m_isLoadedPointcuts || !m_pointcutsData) return;
    // Names are matched exactly: "Launch" is not "launch".
    for (const PointcutData& data : m_pointcutsData->Pointcuts) {
        if (data.Name != name) continue;
        TriggerPointcut(data.Location, data.Params);
        return;
    }
}

void SkerraWrapper::TriggerPointcut(const std::string& location, const std::vector<PointcutParams>& params) {
    std::array<std::string, POINTCUT_PARAM_SLOTS> names, values;
    for (size_t i = 0; i < params.size() && i < POINTCUT_PARAM_SLOTS; ++i) {
        if (!params[i].ParamName.empty()) names[i] = params[i].ParamName;
        if (!params[i].ParamValue.empty()) values[i] = params[i].ParamValue;
    }
    TriggerPointcut(location, names[0], values[0], names[1], values[1], names[2], values[2]);
}

void SkerraWrapper::TriggerPointcut(const std::string& location, const std::string& param1Name,
                                    const std::string& param1Value, const std::string& param2Name,
                                    const std::string& param2Value, const std::string& param3Name,
                                    const std::string& param3Value) {
    CRM::OLCB_CrmTriggerPointcut(location, param1Name, param1Value, param2Name, param2Value, param3Name, param3Value);
}

void SkerraWrapper::RefreshConfig() {
    if (!s_isOrrinInit) return;
    s_isConfigRefreshed = false;
    CRM::OLCB_CrmRefreshConfigs();
}

// ---- Library callbacks ----

int32_t SkerraWrapper::OnTriggerAction(int32_t actionType, int32_t result, const char* jsondata) {
    Instance().m_CRMEventQueue.Push(
        CRMEvent{static_cast<CRM::ActionType>(actionType), result != 0, jsondata ? jsondata : ""});
    return 0;
}

void SkerraWrapper::OnConfigRefreshed() {
    // The notice reads the catalogue and asks for the campaign: both belong on the main thread, so a notice from
    // another thread waits for the next tick.
    if (OnMainThread())
        Instance().HandleConfigRefreshed();
    else
        Instance().configRefreshedQueue.Push(true);
}

void SkerraWrapper::HandleConfigRefreshed() {
    s_isConfigRefreshed = true;
    m_isCRMInitialized = true;
    UpdateOfflineItems();
    GetGameCampaignConfig();
}

// ---- The action pump ----

void SkerraWrapper::CRMUpdate() {
    while (configRefreshedQueue.TryPop()) HandleConfigRefreshed();

    // One action a tick; whether the library thought it succeeded is not looked at.
    const std::optional<CRMEvent> event = m_CRMEventQueue.TryPop();
    if (!event) return;
    switch (event->actionType) {
        case CRM::ActionType::CRM_ACTION_VXADS_BANNER: ShowBanner(event->jsondata); break;
        case CRM::ActionType::CRM_ACTION_VXADS_INTERSTITIAL: ShowInterstitial(event->jsondata); break;
        case CRM::ActionType::CRM_ACTION_VXADS_INCENTIVIZED_VIDEO:
            CheckIncentivesedAdsAvailable(event->jsondata);
            break;
        case CRM::ActionType::CRM_ACTION_NATIVE_AD: ShowNativeAds(event->jsondata); break;
        default: break;  // the CRM's own start-up notice and every other action: nothing to do in this game
    }
}
