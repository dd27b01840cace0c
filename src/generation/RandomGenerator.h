#pragma once

#include <string>
#include <vector>

#include "generation/SectionGenerator.h"

// A section drawn evenly from its list, every time: it never runs out, unless its list is empty.
class RandomGenerator : public SectionGenerator {
public:
    void Init(const SectionGeneratorDef& definition) override;
    std::optional<std::string> Next(StartCallback& onStart) override;

private:
    std::vector<std::string> sectionNames;
    int numSections = 0;
};
