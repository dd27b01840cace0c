/*
 * Checks the game's section data for names that lead nowhere. Both tests start from the names in
 * the catalogue: the first holds the generators' section names against them, the second loads each
 * listed section, passes its objects through ObjectProblem and lays it alone in the spawner. The
 * spawners and the captured log lines come from the base fixture, so the log is cleared wherever
 * only the latest step should count.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SectionFixture.h"
#include "core/ObjectDef.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "generation/GrombleDatabase.h"
#include "generation/SectionGeneratorDef.h"

// The game's own sections, catalogue and generators, read as the game reads them.
namespace gromble::test {
namespace {

// Names a section may hold that the spawner turns into something else.
const std::set<std::string> WILDCARDS = {"CageOrPowerUp", "DestroyObstacleSmall", "DestroyObstacleLarge", "StaticEnemy"};

class SectionDataTest : public SectionTest {
protected:
    // Splits the catalogue at line feeds and drops its first line, so "head\nA\nB" gives A and B.
    // A catalogue that doesn't load gives an empty list, which the tests must tell from a good
    // one. A blank line further down is kept as an empty name.
    std::vector<std::string> CatalogueNames() {
        const auto catalogue = engine::Resources::LoadText(SectionSpawner::CATALOGUE);
        std::vector<std::string> names;
        if (!catalogue) return names;
        std::string line;
        for (const char c : catalogue->text) {
            if (c == '\n') {
                names.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        // The last line counts even when no line feed ends it.
        if (!line.empty()) names.push_back(line);
        // Erasing from an empty vector is undefined, hence the check.
        if (!names.empty()) names.erase(names.begin());
        return names;
    }

    // What is wrong with one object of a section, or "".
    std::string ObjectProblem(const SectionObjectDef& object) const {
        // Follows a name by kind, and the order matters: ground words are settled first, then the
        // wildcards, and only what remains must lead to a template.
        const std::string& name = object.name;
        // The word may stand anywhere in the name, so a prop with "Ground" in it is judged as a
        // ground piece and its template is not looked up.
        const bool groundWord = name.find("Ground") != std::string::npos || name.find("Platform") != std::string::npos;
        if (groundWord) {
            if (name == "ScalePlatform") return object.properties.size() >= 2 ? "" : "a ScalePlatform without its size";
            return ObjectSpawnerTestPeer::IsGroundPieceName(*spawner, name) ? "" : name + " is no ground piece";
        }
        if (WILDCARDS.count(name) != 0) return "";
        // The mapped name is first tried as an object definition, whose template path then takes
        // its place. Without a definition the mapped name itself is the path under the default
        // folder.
        const std::string mapped(spawner->GetMapName(name));
        std::string templatePath = mapped;
        if (const auto definition = engine::Resources::Load<ObjectDef>(ObjectSpawner::DEFINITION_FOLDER + mapped)) {
            templatePath = definition->templatePath;
        }
        const std::string path = std::string(ObjectSpawner::DEFAULT_TEMPLATE_FOLDER) + "/" + templatePath;
        return engine::Resources::Load<engine::Template>(path) ? "" : name + " has no template " + path;
    }
};

TEST_F(SectionDataTest, CatalogueHoldsTheSectionsTheGameForces) {
    const std::vector<std::string> names = CatalogueNames();
    const std::set<std::string> listed(names.begin(), names.end());
    // The set drops repeats, so the sizes differ as soon as one name is listed twice.
    EXPECT_EQ(listed.size(), names.size()) << "every name once";
    for (const char* forced : {"SectionIsNotFound", "Menu", "MenuEnd", "BR_01_RocketPush01"}) {
        EXPECT_TRUE(listed.count(forced)) << forced;
    }

    // The scene's generators load and name only listed sections.
    sections->Init(game->GetSectionGeneratorNameList());
    // Init has just gone through the generators, and its complaints are read from the log: rfind
    // with position 0 matches only lines that start with the tag, while the second check looks
    // anywhere in the line.
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.rfind("[SectionSpawner]", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("is not found"), std::string::npos) << "every level has segments: " << line;
    }
    ASSERT_FALSE(game->GetSectionGeneratorNameList().empty());
    for (const std::string& generator : game->GetSectionGeneratorNameList()) {
        const auto definition = engine::Resources::Load<SectionGeneratorDef>(SectionGeneratorDef::FOLDER + generator);
        ASSERT_NE(definition, nullptr) << generator;
        std::vector<std::string> used;
        // At most one of these casts fits a definition. For a database generator the names come
        // from the segment query below, and a kind that fits none of the three leaves the list
        // empty and fails.
        if (const auto* random = dynamic_cast<const RandomSectionGeneratorDef*>(definition.get())) used = random->sectionNames;
        if (const auto* sequence = dynamic_cast<const SequenceSectionGeneratorDef*>(definition.get())) used = sequence->sectionNames;
        // The endless generator lays what the design tables name: every ordinary, surprise and portal segment.
        if (definition->GetGeneratorType() == SectionGeneratorDef::GeneratorType::DATABASE) {
            const auto segments = GrombleDatabase::Instance()->QuerySegment();
            for (const auto* list : {&segments->ChallengeSegments(), &segments->WowSegments(), &segments->PortalSegments()}) {
                for (const Segment& segment : *list) used.push_back(segment.Name);
            }
        }
        EXPECT_FALSE(used.empty()) << generator << " gives sections";
        for (const std::string& name : used) EXPECT_TRUE(listed.count(name)) << generator << " names " << name;
    }
}

TEST_F(SectionDataTest, EverySectionLoadsWithObjectsTheGameKnowsAndRunsLongEnough) {
    const std::vector<std::string> names = CatalogueNames();
    // An empty or nearly empty catalogue would let the loop below pass without checking much.
    ASSERT_GT(names.size(), 4u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto section = SectionDef::Load(name);
        // This ends the whole test, so sections after the first one that fails to load go
        // unchecked in that run.
        ASSERT_NE(section, nullptr) << "does not load";
        EXPECT_GT(section->width, 0.0f);
        for (const SectionObjectDef& object : section->objects) {
            const std::string problem = ObjectProblem(object);
            EXPECT_EQ(problem, "") << "at " << object.position.x << ", " << object.position.y;
        }

        // Laid alone, every ground run is long enough to show a piece and so to keep its body.
        spawner->Reset();
        logLines.clear();
        spawner->RegisterSpawnSync(*section, {}, nullptr);
        EXPECT_TRUE(logLines.empty()) << logLines.front();
        // A run of length 3 just passes and one of 2 fails, reported with its left end and height.
        for (const GroundSpawner* run : ObjectSpawnerTestPeer::RunsToShow(*spawner)) {
            EXPECT_GE(run->GetLength(), 3) << "the run at " << run->GetLeft() << ", " << run->GetY();
        }
    }
}

}  // namespace
}  // namespace gromble::test
