#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SectionGeneratorDef;

// Chooses sections one after another for the section spawner. Each generator keeps its own place between calls;
// one that has run out answers none, and the spawner hands over to the next generator in its list.
class SectionGenerator {
public:
    // Called when the hero reaches the start of the section it goes with.
    using StartCallback = std::function<void()>;

    virtual ~SectionGenerator() = default;

    // The generator for the definition's kind, initialised from it: the endless generator for a database
    // definition, a sequence for a sequence definition, and a random generator for anything else.
    static std::unique_ptr<SectionGenerator> Create(const SectionGeneratorDef& definition);

    virtual void Init(const SectionGeneratorDef& definition) { (void)definition; }
    // Back to the start.
    virtual void Reset() {}
    // The next section's name, or none once the generator has run out; onStart gets the section's start callback
    // (none unless the generator has one).
    virtual std::optional<std::string> Next(StartCallback& onStart) {
        onStart = nullptr;
        return std::nullopt;
    }
};
