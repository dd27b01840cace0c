/*
 * Picks the generator class from the definition's kind and initialises it before handing it over,
 * so callers get one that is ready for Next.
 */
#include "generation/SectionGenerator.h"

#include "generation/DBGenerator.h"
#include "generation/RandomGenerator.h"
#include "generation/SectionGeneratorDef.h"
#include "generation/SequenceGenerator.h"

std::unique_ptr<SectionGenerator> SectionGenerator::Create(const SectionGeneratorDef& definition) {
    std::unique_ptr<SectionGenerator> generator;
    switch (definition.GetGeneratorType()) {
        case SectionGeneratorDef::GeneratorType::DATABASE:
            generator = std::make_unique<DBGenerator>();
            break;
        case SectionGeneratorDef::GeneratorType::SEQUENCE:
            generator = std::make_unique<SequenceGenerator>();
            break;
        // RANDOM, MENU and UNKNOWN all end here; without a random definition, RandomGenerator's
        // list stays empty.
        default:
            generator = std::make_unique<RandomGenerator>();
            break;
    }
    generator->Init(definition);
    return generator;
}
