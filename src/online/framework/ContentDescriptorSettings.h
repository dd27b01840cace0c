#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Where the password that the descriptor is encrypted under lives: a data record beside the settings records
// ("SkerraFramework/ContentDescriptor"), so the build that makes the descriptor and the game that reads it share
// one value and no secret is written into the code.
class ContentDescriptorSettings {
public:
    static constexpr std::string_view TYPE_NAME = "ContentDescriptorSettings";
    static constexpr std::string_view PATH = "SkerraFramework/ContentDescriptor";

    std::string password;

    static ContentDescriptorSettings FromJson(const nlohmann::json& json);
    // The record at its path; an empty password (with an error in the log) when it is missing.
    static ContentDescriptorSettings Load(std::string_view path = PATH);
};
