#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Addresses the framework reaches on its own: the back-end root it asks to learn whether the device is online
// (and the server's date), the short links of the legal pages, one per page for the publisher's own shop and
// one for the platform store, and the developer's share page that a Facebook post links to when the settings
// record has no share link. Kept in data/ beside the settings records so that no address lives in code.
// It also names the hosts that a download link fetched from the publisher's shop may point at: a link from the
// network is opened only when it is https on one of them.
class OnlineEndpoints {
public:
    static constexpr std::string_view TYPE_NAME = "OnlineEndpoints";
    static constexpr std::string_view PATH = "SkerraFramework/OnlineEndpoints";

    std::string reachabilityUrl;
    std::string privacyPolicyShopLink;
    std::string privacyPolicyStoreLink;
    std::string termsOfUseShopLink;
    std::string termsOfUseStoreLink;
    std::string eulaShopLink;
    std::string eulaStoreLink;
    std::string fallbackShareLink;
    // The social network's public picture endpoint; a friend's picture is "<base>/<id>/picture?type=normal".
    std::string friendPictureBase;
    std::vector<std::string> downloadLinkHosts;

    // Whether a link fetched from the network may be opened: https, and a host on the list in any letter case.
    bool IsAllowedDownloadLink(std::string_view url) const;

    // A member that is missing, or not text, stays empty.
    static OnlineEndpoints FromJson(const nlohmann::json& json);
    // The record at its path; empty addresses (with an error in the log) when it is missing.
    static OnlineEndpoints Load(std::string_view path = PATH);
};
