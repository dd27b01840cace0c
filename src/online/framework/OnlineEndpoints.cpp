#include "online/framework/OnlineEndpoints.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace {

void ReadText(const nlohmann::json& json, const char* key, std::string& field) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string()) field = it->get<std::string>();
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
    return endpoints;
}

OnlineEndpoints OnlineEndpoints::Load(std::string_view path) {
    if (std::shared_ptr<OnlineEndpoints> record = engine::Resources::Load<OnlineEndpoints>(path)) return *record;
    engine::Log::Error("[SkerraWrapper] Missing online endpoints record " + std::string(path));
    return {};
}
