/*
 * Loads small JSON assets from a memory store and checks which fields they fill, which keep their
 * defaults and when a load gives null. The store is filled under a path ending in .json, and Load
 * is asked for the same path without it. Copying and blending a ColorScheme are checked on plain
 * objects, and the mission pattern row on strings alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "generation/AnimationHelper.h"
#include "generation/ColorScheme.h"
#include "generation/MapSettingDef.h"
#include "generation/MiniMissionPatternRow.h"

using ::testing::ElementsAre;

namespace {

using engine::Color;

class DeveloperAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::ResetForTests();
        store = engine::ResourceStore::InMemory();
        engine::Resources::UseStore(store);
    }
    void TearDown() override { engine::Resources::ResetForTests(); }

    // Shared with Resources, so JSON put here after SetUp is what a later Load reads.
    std::shared_ptr<engine::ResourceStore> store;
};

TEST_F(DeveloperAssetsTest, AColorSchemeReadsItsColoursAndBandsAndKeepsDefaultsForTheRest) {
    store->Put("Env/Dusk.json", R"({"$type": "ColorScheme", "Ambient": "#808080", "Fog": [0, 0, 1, 0.5],
                                   "PlatformFog": 0.7, "FarthestMove": 0.9})");
    const auto scheme = engine::Resources::Load<ColorScheme>("Env/Dusk");
    ASSERT_NE(scheme, nullptr);
    // Hex 80 is 128 and a channel is its value over 255, about 0.502. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(scheme->Ambient.r, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(scheme->Fog, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(scheme->SkyTop, Color::White());
    EXPECT_FLOAT_EQ(scheme->PlatformFog, 0.7f);
    EXPECT_FLOAT_EQ(scheme->FarthestMove, 0.9f);
    // The file names none of these three bands, so they show the defaults that a partial
    // definition falls back to.
    EXPECT_FLOAT_EQ(scheme->MiddleFog, 0.2f);
    EXPECT_FLOAT_EQ(scheme->FarthestFog, 0.5f);
    EXPECT_FLOAT_EQ(scheme->MiddleMove, 0.2f);

    // A colour that is no colour keeps the asset out, like any broken definition.
    store->Put("Env/Broken.json", R"({"$type": "ColorScheme", "SkyBtm": "blue"})");
    EXPECT_EQ(engine::Resources::Load<ColorScheme>("Env/Broken"), nullptr);
}

TEST_F(DeveloperAssetsTest, CloneAndBlendCarryTheColoursAndSixBandsButNotThePlatformFog) {
    ColorScheme a;
    a.Ambient = {0, 0, 0, 1};
    a.PlatformFog = 0.5f;
    a.NearestFog = 0.1f;
    a.FarthestMove = 1.0f;
    ColorScheme b;
    b.Ambient = {1, 0.5f, 0, 1};
    b.PlatformFog = 0.9f;
    b.NearestFog = 0.5f;
    b.FarthestMove = 0.0f;

    const auto copy = a.Clone();
    EXPECT_EQ(copy->Ambient, a.Ambient);
    EXPECT_FLOAT_EQ(copy->NearestFog, 0.1f);
    EXPECT_FLOAT_EQ(copy->FarthestMove, 1.0f);
    // The copy keeps the default of 0 here, although the source holds 0.5.
    EXPECT_FLOAT_EQ(copy->PlatformFog, 0.0f);

    ColorScheme blend;
    // Neither source has this value, so a blend that copied or mixed their 0.5 and 0.9 would show.
    blend.PlatformFog = 0.3f;
    blend.LerpThis(a, b, 0.25f);
    // A quarter of the way from a to b: green is 0.25 * 0.5 = 0.125, NearestFog is 0.1 + 0.25 *
    // 0.4 = 0.2 and FarthestMove is 1 - 0.25 = 0.75.
    EXPECT_EQ(blend.Ambient, (Color{0.25f, 0.125f, 0, 1}));
    EXPECT_FLOAT_EQ(blend.NearestFog, 0.2f);
    EXPECT_FLOAT_EQ(blend.FarthestMove, 0.75f);
    // Both sources hold the default 0.2, so the blend gives 0.2 as well.
    EXPECT_FLOAT_EQ(blend.MiddleFog, 0.2f);
    EXPECT_FLOAT_EQ(blend.PlatformFog, 0.3f);
}

TEST_F(DeveloperAssetsTest, MapSettingsAndAnimationHelpersHoldWhatTheirFilesSay) {
    store->Put("Dev/Map.json", R"({"$type": "MapSettingDef", "sectionNames": ["Menu", "S_2_01"]})");
    store->Put("Dev/Helper.json", R"({"$type": "AnimationHelper", "dataPath": "Rigs/", "controllerSubPath": "Ctl",
        "overrideFolderPath": "Over", "characterName": "Jedi", "armatureName": "Armature", "templatePath": "T",
        "commands": [{"name": "MakeController", "data": ["Run", "Jump"]}, {"name": "Empty"}]})");
    // Here commands is a single object where a list is expected; the load then gives null and not
    // a helper with no commands.
    store->Put("Dev/BadHelper.json", R"({"$type": "AnimationHelper", "commands": {"name": "x"}})");

    const auto map = engine::Resources::Load<MapSettingDef>("Dev/Map");
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(map->sectionNames, ElementsAre("Menu", "S_2_01"));
    const auto helper = engine::Resources::Load<AnimationHelper>("Dev/Helper");
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->characterName, "Jedi");
    EXPECT_EQ(helper->templatePath, "T");
    ASSERT_EQ(helper->commands.size(), 2u);
    EXPECT_EQ(helper->commands[0].name, "MakeController");
    EXPECT_THAT(helper->commands[0].data, ElementsAre("Run", "Jump"));
    // A command without data is accepted and gets an empty list.
    EXPECT_TRUE(helper->commands[1].data.empty());
    EXPECT_EQ(engine::Resources::Load<AnimationHelper>("Dev/BadHelper"), nullptr);
}

TEST(MiniMissionPatternRowTest, CountsEasyAndMediumExactlyAndEverythingElseAsHard) {
    struct Case {
        const char* pattern;
        int easy, medium, hard;
    };
    // Pieces between commas are compared exactly, with case and spaces counted. In the third
    // pattern, easy, Medium with its trailing space and the empty piece after the last comma make
    // 3 hard. An empty pattern is one empty piece, so it counts as 1 hard.
    for (const Case& c : {Case{"Easy,Medium,Hard,Easy", 2, 1, 1}, Case{"Medium", 0, 1, 0},
                          Case{"easy,Medium ,Easy,", 1, 0, 3}, Case{"", 0, 0, 1}}) {
        SCOPED_TRACE(c.pattern);
        const MiniMissionPatternRow row(120, c.pattern);
        EXPECT_EQ(row.Time, 120);
        EXPECT_EQ(row.EasyCount, c.easy);
        EXPECT_EQ(row.MediumCount, c.medium);
        EXPECT_EQ(row.HardCount, c.hard);
    }
}

}  // namespace
