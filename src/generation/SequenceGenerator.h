#pragma once

#include <string>
#include <vector>

#include "generation/SectionGenerator.h"

// Sections in the order of its list; at the end it either starts the list again or runs out until its reset.
class SequenceGenerator : public SectionGenerator {
public:
    void Init(const SectionGeneratorDef& definition) override;
    void Reset() override { sectionId = 0; }
    std::optional<std::string> Next(StartCallback& onStart) override;

private:
    std::vector<std::string> sectionNames;
    int numSections = 0;
    int sectionId = 0;
    bool isLoop = false;
};
