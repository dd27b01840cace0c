/*
 * Follows a level object's design properties from text in a definition to typed values in an
 * actor. The first test runs the static readers over one table of texts while the numeric locale
 * is switched. The second spawns an object whose PostInit reads its keys, then resets and refills
 * the same record from other definitions to show that nothing of an earlier life remains. Data
 * errors are checked through the fixture's logLines, which are cleared before the later parts so
 * that earlier messages cannot satisfy their checks.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "LevelObjectFixture.h"

namespace {

using gromble::test::DynamicObject;
using gromble::test::LevelObjectFixture;

class LevelObjectPropertyTest : public LevelObjectFixture {};

// Property text as each reader sees it. A missing expectation means the text must be refused.
struct PropertyCase {
    const char* text;
    std::optional<float> asFloat;
    std::optional<int> asInt;
    // Channels are written from 0 to 255 and read as fractions, so 51 becomes 0.2. Three numbers
    // give alpha 1, two are refused, and a fifth is ignored.
    std::optional<engine::Color> asColor;
    // Not optional, because splitting refuses none of these texts: even an empty one gives a list
    // holding one empty string.
    std::vector<std::string> asList;
};

TEST_F(LevelObjectPropertyTest, TextParsesAsFloatIntColourAndList) {
    const std::vector<PropertyCase> cases = {
        {"1.5", 1.5f, std::nullopt, std::nullopt, {"1.5"}},
        {"-3", -3.0f, -3, std::nullopt, {"-3"}},
        {" 12 ", 12.0f, 12, std::nullopt, {" 12 "}},
        {"255,128,0", std::nullopt, std::nullopt, engine::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f),
         {"255", "128", "0"}},
        {"0,0,0,51", std::nullopt, std::nullopt, engine::Color(0, 0, 0, 0.2f), {"0", "0", "0", "51"}},
        {"51,102,153,204,9", std::nullopt, std::nullopt, engine::Color(0.2f, 0.4f, 0.6f, 0.8f),
         {"51", "102", "153", "204", "9"}},
        {"1,2", std::nullopt, std::nullopt, std::nullopt, {"1", "2"}},
        {"a,,b", std::nullopt, std::nullopt, std::nullopt, {"a", "", "b"}},
        {"", std::nullopt, std::nullopt, std::nullopt, {""}},
        {"1,5", std::nullopt, std::nullopt, std::nullopt, {"1", "5"}},
        {"2.5.1", std::nullopt, std::nullopt, std::nullopt, {"2.5.1"}},
        {"7x", std::nullopt, std::nullopt, std::nullopt, {"7x"}},
        {"255,x,0", std::nullopt, std::nullopt, std::nullopt, {"255", "x", "0"}},
    };

    // A decimal comma of the C locale must not change what the data means.
    const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null where the machine lacks this locale; the table still runs, and the
    // trace says which case it was. Under a decimal comma, a reader bound to the locale, such as
    // strtof, would accept "1,5" as 1.5 and stop at the point in "1.5".
    const bool localeSet = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"" + (localeSet ? " under a decimal-comma locale" : ""));
        // Comparing the optionals checks refusal and value together; 1.5, -3 and 12 are exact as
        // floats, so no tolerance is needed.
        EXPECT_EQ(LevelObject::ParseFloat(c.text), c.asFloat);
        EXPECT_EQ(LevelObject::ParseInt(c.text), c.asInt);
        const std::optional<engine::Color> color = LevelObject::ParseColor(c.text);
        ASSERT_EQ(color.has_value(), c.asColor.has_value());
        if (color) {
            EXPECT_NEAR(color->r, c.asColor->r, 1e-5f);
            EXPECT_NEAR(color->g, c.asColor->g, 1e-5f);
            EXPECT_NEAR(color->b, c.asColor->b, 1e-5f);
            EXPECT_NEAR(color->a, c.asColor->a, 1e-5f);
        }
        EXPECT_EQ(LevelObject::SplitList(c.text), c.asList);
    }
    // The locale belongs to the whole process, so it is put back for later tests. Its name was
    // copied into a string because another setlocale call may overwrite the returned buffer.
    std::setlocale(LC_ALL, previousLocale.c_str());
}

// A kind that reads design values when it initialises, as actors do.
class ReadingObject : public DynamicObject {
public:
    // Init calls this once the definition's properties are in the record. The order of the three
    // reads is also the order of the log lines expected below.
    void PostInit() override {
        speed = GetObjectPropertyAsFloat("speed", 2.0f);
        lives = GetObjectPropertyAsInt("lives", 1);
        // No fallback is passed here; a missing tint comes out white.
        tint = GetObjectPropertyAsColor("tint");
        initialised = true;
    }
    float speed = 0.0f;
    int lives = 0;
    engine::Color tint;
    bool initialised = false;
};

TEST_F(LevelObjectPropertyTest, DefinitionPropertiesReachTheActorAndMissingOrBadKeysAreLoggedDataErrors) {
    auto definition = DefFromJson(R"({"$type": "ObjectDef", "templatePath": "Medal", "useCCD": true,
        "shapes": [{"kind": "CIRCLE", "center": [0, 0], "radius": 0.4}],
        "properties": [{"key": "speed", "value": "4.25"}, {"key": "tint", "value": "255,0,0,128"},
                       {"key": "lives", "value": "three"}]})");
    auto actor = Spawn<ReadingObject>(definition.get(), {0, 0});

    EXPECT_TRUE(actor->initialised);
    EXPECT_TRUE(actor->GetBody()->UseCCD());
    EXPECT_FLOAT_EQ(actor->speed, 4.25f);
    EXPECT_NEAR(actor->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(actor->lives, 1) << "text that does not parse gives the actor's fallback";
    EXPECT_TRUE(Logged("[LevelObject] Medal: property \"lives\" is not an integer: \"three\""));

    // The same kind over a definition that lacks its keys still initialises, and each key is reported once.
    auto bare = DefFromJson(R"({"$type": "ObjectDef", "templatePath": "Medal",
        "shapes": [{"kind": "CIRCLE", "center": [0, 0], "radius": 0.4}]})");
    logLines.clear();
    auto lacking = Spawn<ReadingObject>(bare.get(), {1, 0});
    EXPECT_TRUE(lacking->initialised);
    EXPECT_NE(lacking->GetBody(), nullptr);
    EXPECT_FLOAT_EQ(lacking->speed, 2.0f);
    EXPECT_EQ(lacking->tint, engine::Color::White());
    std::vector<std::string> reported;
    for (const std::string& line : logLines) {
        // rfind from position 0 matches only at the start of the line, so messages from other
        // sources are left out of the exact comparison.
        if (line.rfind("[LevelObject]", 0) == 0) reported.push_back(line);
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"[LevelObject] Medal: property \"speed\" is missing",
                                                   "[LevelObject] Medal: property \"lives\" is missing",
                                                   "[LevelObject] Medal: property \"tint\" is missing"}));
    // A missing list is empty, unlike a present but empty text, which SplitList turns into one
    // empty string.
    EXPECT_EQ(lacking->GetObjectProperty("name", "none"), "none");
    EXPECT_TRUE(lacking->GetObjectPropertyAsStringArray("list").empty());

    // A new life forgets the previous one's properties, and the record refilled from another definition (more
    // keys than before, longer and shorter texts, a repeated key) reads only that one's, the first repeat winning.
    actor->Reset();
    EXPECT_TRUE(actor->GetProperties().empty());
    auto other = DefFromJson(R"({"$type": "ObjectDef", "templatePath": "Medal",
        "properties": [{"key": "lives", "value": "3"}, {"key": "a rather long key beyond short text", "value": "x"},
                       {"key": "speed", "value": "a value long enough to need its own storage"},
                       {"key": "lives", "value": "9"}, {"key": "z", "value": ""}]})");
    logLines.clear();
    // Init is called directly on the used record, since Spawn would make a new one and prove
    // nothing about leftovers.
    actor->Init(MakeNode(*other), other.get(), {}, {}, {2, 0}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
    const LevelObject::Properties expected = {{"lives", "3"},
                                              {"a rather long key beyond short text", "x"},
                                              {"speed", "a value long enough to need its own storage"},
                                              {"z", ""}};
    // Five entries become four: the second "lives" is dropped, the definition's order is kept, and
    // "z" stays although its value is empty.
    EXPECT_EQ(actor->GetProperties(), expected);
    EXPECT_EQ(actor->lives, 3);
    EXPECT_TRUE(Logged("[LevelObject] Medal repeats property \"lives\"; the first stays"));
    actor->Reset();
    // Going from four properties to a definition with none shows that a refill does not depend on
    // new keys overwriting the old ones.
    actor->Init(MakeNode(*bare), bare.get(), {}, {}, {3, 0}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
    EXPECT_TRUE(actor->GetProperties().empty());
}

}  // namespace
