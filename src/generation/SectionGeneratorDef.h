#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// What a section generator is made from ("SectionGenerators/<name>"). The kind of definition picks the kind of
// generator; a "$type" the game does not know still loads, as a definition of no known kind, so that a typo in a
// generator's data shows as a log line and the placeholder section rather than a run without level.
class SectionGeneratorDef {
public:
    enum class GeneratorType : int { UNKNOWN = -1, RANDOM = 0, SEQUENCE = 1, DATABASE = 2, MENU = 3 };

    static constexpr std::string_view TYPE_NAME = "SectionGeneratorDef";
    static constexpr const char* FOLDER = "SectionGenerators/";

    virtual ~SectionGeneratorDef() = default;
    virtual GeneratorType GetGeneratorType() const { return GeneratorType::UNKNOWN; }

    // Every "$type" loads; the kinds below read their own members, any other reads as a plain definition.
    static bool AcceptsType(std::string_view typeName);
    // A member of the wrong kind throws, so that the loader reports the file and reads it as missing.
    static std::shared_ptr<SectionGeneratorDef> FromJson(const nlohmann::json& document);
};

// Sections drawn at random from a list.
class RandomSectionGeneratorDef : public SectionGeneratorDef {
public:
    GeneratorType GetGeneratorType() const override { return GeneratorType::RANDOM; }

    std::vector<std::string> sectionNames;
};

// Sections in a fixed order, once or over and over.
class SequenceSectionGeneratorDef : public SectionGeneratorDef {
public:
    GeneratorType GetGeneratorType() const override { return GeneratorType::SEQUENCE; }

    bool isLoop = false;
    std::vector<std::string> sectionNames;
};

// The endless mode, whose choices come from the design tables rather than from this definition.
class DatabaseSectionGeneratorDef : public SectionGeneratorDef {
public:
    GeneratorType GetGeneratorType() const override { return GeneratorType::DATABASE; }
};
