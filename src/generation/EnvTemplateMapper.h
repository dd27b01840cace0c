#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// What an environment changes in the level's look ("Environments/<environment>"): the sub-folder its own
// templates live in, and the templates that have a variant there.
struct EnvTemplateMapper {
    static constexpr std::string_view TYPE_NAME = "EnvTemplateMapper";
    static std::shared_ptr<EnvTemplateMapper> FromJson(const nlohmann::json& document);

    std::string envSubFolderName;
    std::vector<std::string> templateNames;
};
