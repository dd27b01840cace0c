/*
 * Chooses the definition class by the document's "$type" and reads the members that class has.
 */
#include "generation/SectionGeneratorDef.h"

#include <nlohmann/json.hpp>

bool SectionGeneratorDef::AcceptsType(std::string_view typeName) {
    (void)typeName;
    return true;
}

std::shared_ptr<SectionGeneratorDef> SectionGeneratorDef::FromJson(const nlohmann::json& document) {
    // A missing "$type" reads as an empty string, which matches no kind below and gives the plain
    // definition.
    const std::string typeName = document.value("$type", std::string());
    if (typeName == "RandomSectionGeneratorDef") {
        auto definition = std::make_shared<RandomSectionGeneratorDef>();
        definition->sectionNames = document.value("sectionNames", definition->sectionNames);
        return definition;
    }
    if (typeName == "SequenceSectionGeneratorDef") {
        auto definition = std::make_shared<SequenceSectionGeneratorDef>();
        definition->isLoop = document.value("isLoop", definition->isLoop);
        definition->sectionNames = document.value("sectionNames", definition->sectionNames);
        return definition;
    }
    if (typeName == "DatabaseSectionGeneratorDef") return std::make_shared<DatabaseSectionGeneratorDef>();
    // Its type is UNKNOWN, which SectionSpawner::Init logs before Create makes a generator that
    // gives no sections.
    return std::make_shared<SectionGeneratorDef>();
}
