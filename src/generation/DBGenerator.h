#pragma once

#include <memory>
#include <optional>
#include <string>

#include "generation/SectionGenerator.h"
#include "generation/SegmentData.h"
#include "generation/SegmentTypeSelector.h"

// The endless mode's generator: each next section comes from the design tables, harder and faster along the
// difficulty curve the player's tries choose, its kind of challenge walked through the run's type group. It never
// runs out, so no generator after it is ever reached.
class DBGenerator : public SectionGenerator {
public:
    // The segments and type groups are read once; the definition holds nothing.
    void Init(const SectionGeneratorDef& definition) override;
    void Reset() override;
    // Always a name: what cannot be chosen from the tables gives the placeholder section.
    std::optional<std::string> Next(StartCallback& onStart) override;

    const SegmentData* GetSegmentData() const { return segmentData.get(); }
    const SegmentTypeSelector* GetTypeSelector() const { return typeSelector.get(); }

private:
    std::unique_ptr<SegmentData> segmentData;
    std::unique_ptr<SegmentTypeSelector> typeSelector;
};
