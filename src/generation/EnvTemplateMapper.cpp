/*
 * Copies two named fields from a JSON object into a new shared mapper, an absent key leaving its
 * field empty.
 */
#include "generation/EnvTemplateMapper.h"

#include <nlohmann/json.hpp>

std::shared_ptr<EnvTemplateMapper> EnvTemplateMapper::FromJson(const nlohmann::json& document) {
    auto mapper = std::make_shared<EnvTemplateMapper>();
    mapper->envSubFolderName = document.value("envSubFolderName", mapper->envSubFolderName);
    mapper->templateNames = document.value("templateNames", mapper->templateNames);
    return mapper;
}
