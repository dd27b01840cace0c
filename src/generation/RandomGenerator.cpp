#include "generation/RandomGenerator.h"

#include "engine/platform/Random.h"
#include "generation/SectionGeneratorDef.h"

void RandomGenerator::Init(const SectionGeneratorDef& definition) {
    // A definition of no known kind ends up here too; it has no list, so the generator yields nothing.
    const auto* random = dynamic_cast<const RandomSectionGeneratorDef*>(&definition);
    sectionNames = random != nullptr ? random->sectionNames : std::vector<std::string>();
    numSections = static_cast<int>(sectionNames.size());
}

std::optional<std::string> RandomGenerator::Next(StartCallback& onStart) {
    onStart = nullptr;
    if (numSections <= 0) return std::nullopt;
    return sectionNames[static_cast<std::size_t>(engine::Random::Range(0, numSections))];
}
