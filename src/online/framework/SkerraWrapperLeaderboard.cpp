// The online leaderboard of the facade. Queries go through the native library, whose answer comes back later on
// a native callback and is handled one per tick; a score post goes as an HTTP form straight to the publisher's
// portal, and only while online, for a non-anonymous account logged in to Facebook.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "online/bridge/Orrin.h"
#include "online/bridge/VXSocialManager.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/SkerraWrapper.h"

namespace {

using LBType = SkerraWrapper::LBType;
using LBResultCode = SkerraWrapper::LBResultCode;

constexpr const char* DEFAULT_LEADERBOARD_NAME = "DefaultLeaderboard";
constexpr size_t LEADERBOARD_NAME_LIMIT = 64;  // a name this long or longer keeps one character less
constexpr const char* ANONYMOUS_PREFIX = "anonymous:";
constexpr const char* ACCOUNT_SERVICE = "lumisk";
constexpr const char* PORTAL_SERVICE = "game_portal";
constexpr const char* PORTAL_SCRIPT = "/Scripts/EntryPoint_portal.wsgi";
constexpr const char* CONFLICT_MARKER = "\"status\": 409";
constexpr const char* EMPTY_TOKEN = "Empty";
constexpr int32_t POST_TIMEOUT_SEC = 5;

// Integers of the answer; a number out of range saturates rather than wrapping.
int32_t ReadInt(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number()) return 0;
    const double value = it->get<double>();
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

std::string ReadText(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<SkerraWrapper::LeaderboardEntry> ReadEntry(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    SkerraWrapper::LeaderboardEntry entry;
    entry.index = ReadInt(json, "index");
    entry.rank = ReadInt(json, "rank");
    entry.display_name = ReadText(json, "display_name");
    if (auto it = json.find("score"); it != json.end() && it->is_number()) entry.score = it->get<double>();
    entry.credential = ReadText(json, "credential");
    return entry;
}

// A leaderboard of the answer; none when it is no object, or when the player's own entry is asked for and missing.
// Its "type" is not read: the query's kind replaces it, so a text there or a number out of range does no harm.
std::optional<SkerraWrapper::Leaderboard> ReadLeaderboard(const nlohmann::json& json, bool needsMyEntry) {
    if (!json.is_object()) return std::nullopt;
    SkerraWrapper::Leaderboard board;
    board.id = ReadText(json, "id");
    board.created = ReadText(json, "created");
    board.total_entries = ReadInt(json, "total_entries");
    const auto mine = json.find("my_entry");
    std::optional<SkerraWrapper::LeaderboardEntry> myEntry;
    if (mine != json.end()) myEntry = ReadEntry(*mine);
    if (myEntry)
        board.my_entry = std::move(*myEntry);
    else if (needsMyEntry)
        return std::nullopt;
    if (auto data = json.find("data"); data != json.end() && data->is_array()) {
        for (const nlohmann::json& item : *data) {
            std::optional<SkerraWrapper::LeaderboardEntry> entry = ReadEntry(item);
            if (!entry) return std::nullopt;
            board.data.push_back(std::move(*entry));
        }
    }
    return board;
}

// The portal is given the account credential and an access token: they may only travel encrypted, or to this
// machine itself (the stand-in's portal and the tests').
bool IsSafePostAddress(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = url.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    std::string authority = url.substr(schemeEnd + 3, url.find_first_of("/?#", schemeEnd + 3) - (schemeEnd + 3));
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (authority.starts_with('[')) {
        host = authority.substr(0, authority.find(']') + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four numbers.
    int octets[4];
    char end = 0;
    if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &octets[0], &octets[1], &octets[2], &octets[3], &end) != 4)
        return false;
    return octets[0] == 127 && std::all_of(octets, octets + 4, [](int o) { return o >= 0 && o <= 255; });
}

// Scores in use are whole numbers: plain digits, never an exponent or a decimal point.
std::string ScoreText(float score) {
    if (!std::isfinite(score) || score <= 0.0f) return "0";
    return engine::Invariant::FormatInt(static_cast<int64_t>(std::min(score, 9.0e18f)));
}

}  // namespace

// ---- Start and settings ----

void SkerraWrapper::Start_LB() {
    SetupLeaderboard();
    leaderboardCallbacks = {&SkerraWrapper::OnLeaderboardAnswer<LBType::TOP>,
                            &SkerraWrapper::OnLeaderboardAnswer<LBType::AROUND_ME>,
                            &SkerraWrapper::OnLeaderboardAnswer<LBType::FRIENDS>,
                            &SkerraWrapper::OnLeaderboardAnswer<LBType::LOCATION>};
}

void SkerraWrapper::SetupLeaderboard() {
    SetLeaderboardName("high_score");
    SetIsAscendent(false);
    SetReplaceScoreIf(LBREPLACE_SCORE_IF::HIGHER);
}

void SkerraWrapper::SetLeaderboardName(const std::string& name) {
    if (name.empty())
        m_leaderboardName = DEFAULT_LEADERBOARD_NAME;
    else if (name.size() >= LEADERBOARD_NAME_LIMIT)
        m_leaderboardName = name.substr(0, LEADERBOARD_NAME_LIMIT - 1);
    else
        m_leaderboardName = name;
}

void SkerraWrapper::SetReplaceScoreIf(LBREPLACE_SCORE_IF rule) {
    switch (rule) {
        case LBREPLACE_SCORE_IF::HIGHER: m_replaceScoreIf = "higher"; break;
        case LBREPLACE_SCORE_IF::LOWER: m_replaceScoreIf = "lower"; break;
        default: m_replaceScoreIf.clear(); break;
    }
}

// ---- Queries ----

template <SkerraWrapper::LBType type>
void SkerraWrapper::OnLeaderboardAnswer(int32_t code, const char* response) {
    Instance().leaderboardResponses.Push(LeaderboardResonseItem{code, response ? response : "", type});
}

void SkerraWrapper::QueryLeaderboard(LBType type, int32_t distance, int32_t maxEntryAmount) {
    const auto index = static_cast<size_t>(type);
    Orrin::OLCB_GetLeaderboard(static_cast<int32_t>(type) + 1, m_leaderboardName, m_isAscendent, OFFSET,
                               maxEntryAmount, CENTER_AROUND_USER, distance, true, leaderboardCallbacks[index]);
}

void SkerraWrapper::GetTopLeaderboard(int32_t maxEntryAmount) { QueryLeaderboard(LBType::TOP, 0, maxEntryAmount); }

void SkerraWrapper::GetAroundMeLeaderboard(int32_t maxEntryAmount) {
    QueryLeaderboard(LBType::AROUND_ME, 0, maxEntryAmount);
}

void SkerraWrapper::GetFriendLeaderboard(int32_t maxEntryAmount) {
    QueryLeaderboard(LBType::FRIENDS, 0, maxEntryAmount);
}

void SkerraWrapper::GetLocationLeaderboard(int32_t distance, int32_t maxEntryAmount) {
    QueryLeaderboard(LBType::LOCATION, distance, maxEntryAmount);
}

void SkerraWrapper::LBUpdate() {
    if (std::optional<LeaderboardResonseItem> item = leaderboardResponses.TryPop()) ProcessLeaderboard(*item);
}

void SkerraWrapper::ProcessLeaderboard(const LeaderboardResonseItem& item) {
    auto fail = [&](LBResultCode code) { leaderboardHandler.Invoke(code, nullptr); };
    if (item.responseCode != 0) return fail(LBResultCode::FAIL_INTERNAL_ERROR);
    if (item.response.empty()) return fail(LBResultCode::FAIL_EMPTY_RESULT);

    const nlohmann::json answer = nlohmann::json::parse("{\"Data\":" + item.response + "}", nullptr, false);
    const auto boards = answer.is_object() ? answer.find("Data") : answer.end();
    if (answer.is_discarded() || boards == answer.end() || !boards->is_array())
        return fail(LBResultCode::FAIL_PARSE_RESPONSE_ERROR);
    LeaderboardList list;
    // Only the first leaderboard is used, and only it must carry the player's own entry; the others must still
    // be leaderboards for the answer to read.
    for (const nlohmann::json& json : *boards) {
        std::optional<Leaderboard> board = ReadLeaderboard(json, list.Data.empty());
        if (!board) return fail(LBResultCode::FAIL_PARSE_RESPONSE_ERROR);
        list.Data.push_back(std::move(*board));
    }
    lastLeaderboardList = std::move(list);
    if (lastLeaderboardList.Data.empty()) return fail(LBResultCode::FAIL_NO_LEADERBOARD);

    Leaderboard first = lastLeaderboardList.Data.front();
    first.type = item.type;
    lastLeaderboardList.Data.front().type = item.type;
    RaiseBestScore(static_cast<float>(first.my_entry.score));
    leaderboardHandler.Invoke(LBResultCode::SUCCESS, &first);
}

// ---- Best score and the post ----

float SkerraWrapper::BestScore() {
    LoadProfileOnce();
    return profile.bestScore;
}

void SkerraWrapper::BestScore(float score) { RaiseBestScore(score); }

void SkerraWrapper::PostScoreToLeaderboard(float score) {
    RaiseBestScore(score);
    PostLeaderboardEntry(profile.bestScore);
}

void SkerraWrapper::PostLeaderboardEntry(float score) {
    if (!IsOnline()) return;
    const std::string credential = GetCredential();
    if (!credential.empty() && credential.starts_with(ANONYMOUS_PREFIX)) return;
    if (!IsFacebookLoggedIn()) return;
    RequestPostEntry(score);
}

void SkerraWrapper::RequestPostEntry(float score) {
    const std::string credential = GetCredential();
    const std::string token = GetAccessToken();
    if (Orrin::OLCB_GetServiceURLBufferSize(ACCOUNT_SERVICE) == 0) return;
    const std::string accountUrl = Orrin::GetServiceURL(ACCOUNT_SERVICE);
    if (Orrin::OLCB_GetServiceURLBufferSize(PORTAL_SERVICE) == 0) return;
    const std::string portalUrl = Orrin::GetServiceURL(PORTAL_SERVICE);

    const std::string address = portalUrl + "/" + currentSetting.pid + PORTAL_SCRIPT;
    if (!IsSafePostAddress(address)) {
        engine::Log::Warning("[SkerraWrapper] Leaderboard post dropped: the portal address is neither https nor "
                             "this machine");
        return;
    }
    const HTTPUtils::Form form{
        {"op_code", "post_leaderboad_entry"},
        {"lumisk", accountUrl},
        {"client_id", currentSetting.client_id},
        {"credential", credential},
        {"name", m_leaderboardName},
        {"sort", m_isAscendent ? "asc" : "desc"},
        {"display_name", DisplayName()},
        {"score", ScoreText(score)},
        {"replace_score_if", m_replaceScoreIf},
        {"access_token", token.empty() ? EMPTY_TOKEN : token},
    };
    HTTPUtils::SendHttpPost(
        address, form,
        [](const HTTPUtils::HTTPResponse& response) {
            // The portal already holds a score for the player: the top list tells which one stands.
            if (response.isSuccess && response.data.find(CONFLICT_MARKER) != std::string::npos)
                Instance().GetTopLeaderboard(MAX_ENTRY_AMOUNT);
        },
        POST_TIMEOUT_SEC);
}
