/*
 * Turns a JSON record into a set of addresses and judges download links against its host list.
 * FromJson fills the record member by member, so a bad value costs only its own member. Load
 * returns a copy of the loaded record, or a blank one whose empty host list makes
 * IsAllowedDownloadLink refuse every link.
 */
#include "online/framework/OnlineEndpoints.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "online/framework/IgnoreCase.h"

namespace {

// Leaves the field untouched when the key is missing or its value is not text; without the type
// check, get would throw on a number.
void ReadText(const nlohmann::json& json, const char* key, std::string& field) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string()) field = it->get<std::string>();
}

// Appends in array order and drops unusable entries one by one: ["a.host", 7, ""] adds only
// a.host.
void ReadTexts(const nlohmann::json& json, const char* key, std::vector<std::string>& field) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array()) return;
    for (const nlohmann::json& entry : *it)
        if (entry.is_string() && !entry.get<std::string>().empty()) field.push_back(entry.get<std::string>());
}

}  // namespace

OnlineEndpoints OnlineEndpoints::FromJson(const nlohmann::json& json) {
    OnlineEndpoints endpoints;
    if (!json.is_object()) return endpoints;
    ReadText(json, "reachabilityUrl", endpoints.reachabilityUrl);
    ReadText(json, "privacyPolicyShopLink", endpoints.privacyPolicyShopLink);
    ReadText(json, "privacyPolicyStoreLink", endpoints.privacyPolicyStoreLink);
    ReadText(json, "termsOfUseShopLink", endpoints.termsOfUseShopLink);
    ReadText(json, "termsOfUseStoreLink", endpoints.termsOfUseStoreLink);
    ReadText(json, "eulaShopLink", endpoints.eulaShopLink);
    ReadText(json, "eulaStoreLink", endpoints.eulaStoreLink);
    ReadText(json, "fallbackShareLink", endpoints.fallbackShareLink);
    ReadText(json, "friendPictureBase", endpoints.friendPictureBase);
    ReadTexts(json, "downloadLinkHosts", endpoints.downloadLinkHosts);
    return endpoints;
}

OnlineEndpoints OnlineEndpoints::Load(std::string_view path) {
    if (std::shared_ptr<OnlineEndpoints> record = engine::Resources::Load<OnlineEndpoints>(path)) return *record;
    engine::Log::Error("[SkerraWrapper] Missing online endpoints record " + std::string(path));
    return {};
}

bool OnlineEndpoints::IsAllowedDownloadLink(std::string_view url) const {
    // The host as a URL parser sees it: "https://good.host@bad.host/" goes to bad.host.
    const std::optional<engine::Http::UrlParts> parts = engine::Http::ParseUrl(url);
    if (!parts || !IgnoreCase::Equals(parts->scheme, "https")) return false;
    // Whole host names are compared: with good.host listed, cdn.good.host is still refused and
    // needs its own entry.
    for (const std::string& host : downloadLinkHosts)
        if (IgnoreCase::Equals(parts->host, host)) return true;
    return false;
}
