#include "generation/SequenceGenerator.h"

#include "generation/SectionGeneratorDef.h"

void SequenceGenerator::Init(const SectionGeneratorDef& definition) {
    const auto* sequence = dynamic_cast<const SequenceSectionGeneratorDef*>(&definition);
    sectionNames = sequence != nullptr ? sequence->sectionNames : std::vector<std::string>();
    numSections = static_cast<int>(sectionNames.size());
    isLoop = sequence != nullptr && sequence->isLoop;
    sectionId = 0;
}

std::optional<std::string> SequenceGenerator::Next(StartCallback& onStart) {
    onStart = nullptr;
    if (sectionId >= numSections) {
        // A loop without names has nothing to go round: it has run out like any other list.
        if (!isLoop || numSections == 0) return std::nullopt;
        sectionId %= numSections;
    }
    return sectionNames[static_cast<std::size_t>(sectionId++)];
}
