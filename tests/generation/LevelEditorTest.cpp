/*
 * Exercises the level-editor components, which take an object's property strings into fields and
 * write them back, so that what goes in comes out unchanged. Single components are first fed by
 * hand and then from the shipped sections. A section built in code follows, to check the pieces
 * and range of a scale platform and the guides at a section's ends. Last, a whole section goes
 * from a folder through the viewer, is edited, saved and loaded again. One harness stands behind
 * each test, and the tests delete none of the scene objects they create.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/DebugLines.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "generation/EnemyEditorInfo.h"
#include "generation/LevelEditor.h"
#include "generation/ScalePlatformEditorInfo.h"
#include "generation/SectionDef.h"
#include "generation/SectionEditorInfo.h"
#include "generation/SectionViewer.h"
#include "engine/resources/Resources.h"
#include "support/CapturedLog.h"
#include "support/CommaLocale.h"
#include "support/HeadlessHarness.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

using Properties = std::vector<std::string>;

// The other two fixtures build on this one. The harness is a member, so it exists before a derived
// SetUp runs, and they rely on that when they create objects or put in templates.
class LevelEditorTest : public ::testing::Test {
protected:
    // The kind's component on a new object of that name, as a section's object gets it.
    LevelObjectEditorInfo* Make(const std::string& kind) {
        LevelObjectEditorInfo* info = level_editor::AddEditorInfo(*engine::SceneObject::Create(kind), kind);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A missing component therefore comes back as null, and the loops over cases stop on it
        // with an ASSERT of their own.
        EXPECT_NE(info, nullptr) << kind << " has no level-editor component";
        return info;
    }

    HeadlessHarness harness;
};

// What a designer saves is what the next session loads, on a machine with a decimal comma too.
TEST_F(LevelEditorTest, EveryKindReadsBackWhatItWroteUnderACommaLocale) {
    // Needs its name, as an unnamed object would be gone at the end of the line. While it lives,
    // number code that follows the locale would write 1.5 as 1,5 and fail the comparison.
    const CommaLocale comma;
    struct Case {
        const char* kind;
        Properties properties;
    };
    // The texts have the very form Save writes, since strings are compared: 1.50 would load as the
    // same number and come back as 1.5. For 3.3333333 enough digits must be written to keep the
    // float, and 1e-05 has to keep its exponent form.
    const Case cases[] = {
        {"DiggerEnemy", {"1.5"}},
        {"HangerEnemy", {"-0.25"}},
        {"HopperEnemy", {"0.1"}},
        {"Spider", {"2"}},
        {"BikerEnemy", {"1e-05"}},
        {"BomberEnemy", {"3.3333333"}},
        {"JumperEnemy", {"1", "1.5"}},
        {"JumperEnemy", {"-1", "0"}},
        {"UFOPatrolEnemy", {"0.5", "12.25", "-3"}},
        {"ScalePlatform", {"3", "THICK_PLATFORM", "", ""}},
        {"ScalePlatform", {"12", "LOW_PLATFORM", "", ""}},
        {"ScalePlatform", {"1", "BASE", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LevelObjectEditorInfo* info = Make(c.kind);
        ASSERT_NE(info, nullptr);
        info->Load(c.properties);
        EXPECT_EQ(info->Save(), c.properties);
    }
}

// Sections written before a kind had all its entries, and hand-edited ones, load what they hold.
TEST_F(LevelEditorTest, MissingEmptyShortAndBadArraysSetOnlyWhatTheyHold) {
    struct Case {
        const char* kind;
        Properties before;  // loaded first, as the component's current values
        Properties loaded;
        Properties saved;
    };
    // A loaded value differs from the one it meets, which shows whether the entry was taken: 0.75
    // and 6 over 1, 4 and 5 give 0.75, 6 and 5. Where 1,5 is refused, 2.5 stays; a reader that
    // stopped at the comma would have made it 1.
    const Case cases[] = {
        {"HopperEnemy", {"2.5"}, {}, {"2.5"}},
        {"JumperEnemy", {"-1", "2.5"}, {}, {"-1", "2.5"}},
        // Only the direction: the offset stays.
        {"JumperEnemy", {"0", "2.5"}, {"1"}, {"1", "2.5"}},
        // The saucer's short array sets its offset alone.
        {"UFOPatrolEnemy", {"1", "4", "5"}, {"0.75"}, {"0.75", "4", "5"}},
        {"UFOPatrolEnemy", {"1", "4", "5"}, {"0.75", "6"}, {"0.75", "6", "5"}},
        // A stretch needs its length and its type together.
        {"ScalePlatform", {"4", "LOW_PLATFORM"}, {"9"}, {"4", "LOW_PLATFORM", "", ""}},
        // Text that is no number, or no type by its exact name, keeps the value.
        {"BikerEnemy", {"2.5"}, {"1,5"}, {"2.5"}},
        {"ScalePlatform", {"4", "BASE"}, {"x", "low_platform"}, {"4", "BASE", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " loading " + nlohmann::json(c.loaded).dump());
        LevelObjectEditorInfo* info = Make(c.kind);
        ASSERT_NE(info, nullptr);
        info->Load(c.before);
        // Begun after the first load, so that it holds only lines from the second.
        const CapturedLog log;
        info->Load(c.loaded);
        EXPECT_EQ(info->Save(), c.saved);
        // Just the two rows with unreadable text may log this. Short and empty arrays have to load
        // without the message.
        const bool bad = c.loaded == Properties{"1,5"} || c.loaded == Properties{"x", "low_platform"};
        EXPECT_EQ(log.HasLineWith({"[LevelEditor]", c.kind, "is not"}), bad);
    }
}

// The shipped sections hold their properties as the editor writes them, so the actors, which read the same
// entries, and the editor agree on every object.
TEST_F(LevelEditorTest, EveryShippedSectionObjectReadsBackThroughItsKindsComponent) {
    ASSERT_TRUE(engine::Resources::SetDataRoot(DataDir()));
    for (const std::string& file : engine::Resources::Store().List("Sections")) {
        if (!file.ends_with(".json")) continue;
        // Cuts off the folder and the ending, 9 and 5 characters, which make the 14.
        // Sections/Trial.json is 19 long, so 5 characters from index 9 remain: Trial. This needs a
        // store that lists names with the folder in front.
        const std::string name = file.substr(std::string_view("Sections/").size(), file.size() - 14);
        const std::shared_ptr<SectionDef> section = SectionDef::Load(name);
        ASSERT_NE(section, nullptr) << file;
        for (const SectionObjectDef& object : section->objects) {
            // Make would report a kind without a component as a failure. Such objects have no
            // fields to read into, so they are passed over.
            if (level_editor::EditorInfoTypeOf(object.name).empty()) continue;
            SCOPED_TRACE(file + ": " + object.name + " at x " + std::to_string(object.position.x));
            LevelObjectEditorInfo* info = Make(object.name);
            // Created after the component, so that only lines from loading and saving count.
            const CapturedLog log;
            info->Load(object.properties);
            EXPECT_EQ(info->Save(), object.properties);
            // The streamed part is evaluated only when the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        }
    }
}

// One scale platform at (6, 2) inside a section 20 wide, with a bare template for each look. Tests
// set Type and Length and then call Refresh, which replaces the pieces to match.
class ScalePlatformTest : public LevelEditorTest {
protected:
    void SetUp() override {
        harness.Resources().Put("Pieces/Ground.json",
                                R"({"$type": "Template", "root": {"name": "Ground", "components": [], "children": []}})");
        harness.Resources().Put("Pieces/Platform.json",
                                R"({"$type": "Template", "root": {"name": "Platform", "components": [], "children": []}})");
        // The platform needs a parent with SectionEditorInfo: without a section around it, Refresh
        // makes no pieces.
        section = engine::SceneObject::Create("Section");
        section->AddComponent<SectionEditorInfo>()->width = 20.0f;
        engine::SceneObject* object = engine::SceneObject::Create("ScalePlatform", section);
        object->GetTransform().SetLocalPosition({6.0f, 2.0f, 0.0f});
        platform = object->AddComponent<ScalePlatformEditorInfo>();
        // The names leave out the .json under which the templates were put in.
        platform->groundTemplate = "Pieces/Ground";
        platform->platformTemplate = "Pieces/Platform";
    }

    engine::SceneObject* section = nullptr;
    ScalePlatformEditorInfo* platform = nullptr;
};

TEST_F(ScalePlatformTest, PiecesAndDisplayRangeFollowLengthAndType) {
    using Type = ScalePlatformEditorInfo::PlatformType;
    struct Case {
        Type type;
        const char* pieceName;
        float bottom;  // below the left end
    };
    // With the left end at (6, 2) and a length of 3, the range runs from x 6 to 9 and up to y 3
    // for each type. It goes down to 2 - 4 = -2, or for the low platform to 2 - 2 = 0.
    const Case cases[] = {{Type::BASE, "BASE", 4.0f}, {Type::LOW_PLATFORM, "LOW_PLATFORM", 2.0f},
                          {Type::THICK_PLATFORM, "THICK_PLATFORM", 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieceName);
        platform->Type = c.type;
        platform->Length = 3;
        // Refreshed twice: the first pieces go at once, so only the second set is there.
        platform->Refresh();
        platform->Refresh();
        const engine::SceneObject& self = platform->Owner();
        ASSERT_EQ(self.ChildCount(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const engine::SceneObject& piece = *self.Child(i);
            // A piece is named after the platform's type, not after its template, which would give
            // Ground or Platform.
            EXPECT_EQ(piece.Name(), c.pieceName);
            // Pieces are one unit long and placed by their centre, in the platform's own
            // coordinates: 0.5, 1.5 and 2.5.
            EXPECT_EQ(piece.GetTransform().LocalPosition(), (engine::Vector3{static_cast<float>(i) + 0.5f, 0.0f, 0.0f}));
        }
        // Called in each round before the range is read, because the type has changed since the
        // last one.
        platform->UpdateDisplayRange();
        physics::Vector2 min, max;
        platform->GetDisplayRange(min, max);
        EXPECT_EQ(min, physics::Vector2(6.0f, 2.0f - c.bottom));
        EXPECT_EQ(max, physics::Vector2(9.0f, 3.0f));
    }
    harness.RunFrames(1);
    EXPECT_EQ(platform->Owner().ChildCount(), 3u) << "the pieces taken off are gone, the new ones stay";
}

// Names are no help here, since a piece bears its type's name whichever template it came from. The
// richer template goes in before the first Refresh, so no piece is made from the plain one.
TEST_F(ScalePlatformTest, PiecesComeFromThePlatformTemplateOnlyForALowPlatform) {
    // Told apart by a child the platform piece carries.
    harness.Resources().Put("Pieces/Platform.json",
                            R"({"$type": "Template", "root": {"name": "Platform", "components": [],
                                "children": [{"name": "Top", "components": [], "children": []}]}})");
    using Type = ScalePlatformEditorInfo::PlatformType;
    for (const Type type : {Type::BASE, Type::LOW_PLATFORM, Type::THICK_PLATFORM}) {
        platform->Type = type;
        platform->Length = 2;
        platform->Refresh();
        // Has to hold before Child(1), the second piece, is read.
        ASSERT_EQ(platform->Owner().ChildCount(), 2u);
        EXPECT_EQ(platform->Owner().Child(1)->ChildCount(), type == Type::LOW_PLATFORM ? 1u : 0u)
            << ScalePlatformEditorInfo::TypeName(type);
    }
}

TEST_F(ScalePlatformTest, NoPiecesOutsideASectionOrWithoutALength) {
    platform->Length = 2;
    platform->Refresh();
    // Pieces must be there first, or the count of 0 further down would hold without anything being
    // cleared.
    ASSERT_EQ(platform->Owner().ChildCount(), 2u);
    platform->Length = 0;
    platform->Refresh();
    EXPECT_EQ(platform->Owner().ChildCount(), 0u) << "the old pieces go even when no new ones come";

    // The length is good again, so only the missing section can explain why no pieces come.
    platform->Length = 2;
    platform->Owner().SetParent(nullptr);
    platform->Refresh();
    EXPECT_EQ(platform->Owner().ChildCount(), 0u) << "outside a section it only clears";
}

TEST_F(LevelEditorTest, TheSectionDrawsBlueGuidesAtItsTwoEnds) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({5.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 10.0f;
    engine::SceneObject* sectionObject = engine::SceneObject::Create("Section");
    // Off the origin on purpose: the guides do not follow the section's position. With a width of
    // 8 they stand at x 0 and 8, not at 3 and 11.
    sectionObject->GetTransform().SetLocalPosition({3.0f, 1.0f, 0.0f});
    sectionObject->AddComponent<SectionEditorInfo>()->width = 8.0f;
    harness.RunFrames(1);

    const auto lines = engine::RenderPipeline::Instance().Frame().ByObject(engine::DebugLines::OBJECT_NAME);
    ASSERT_EQ(lines.size(), 2u);
    // The frame holds the lines in pixels, so the expected ends go through the same view. The
    // camera has not moved since the frame, and the points can be compared exactly.
    const engine::CameraView view = camera->View();
    const float xs[] = {0.0f, 8.0f};
    // The order counts: the left guide comes first, and each line runs from bottom to top.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i]->color, (engine::Color{0, 0, 1, 1}));
        EXPECT_EQ(lines[i]->points[0], view.ToPixels({xs[i], -100.0f, 0.0f}));
        EXPECT_EQ(lines[i]->points[1], view.ToPixels({xs[i], 100.0f, 0.0f}));
    }
}


// A data folder of one section: a hopper with its offset, a scale platform of two pieces and a medal, whose
// definitions and templates the folder holds too (the scale platform has none: it is only its pieces).
class SectionViewerTest : public LevelEditorTest {
protected:
    void SetUp() override {
        // The medal has a rotation, a layer and a tag that are not zero or empty, so a save that
        // wrote defaults in their place would show.
        Write("Sections/Trial.json", R"({"$type": "SectionDef", "width": 30, "objects": [
            {"name": "HopperEnemy", "position": [4, 1.5], "scale": [1, 1], "rotation": 0, "layer": 0,
             "objectTag": "", "properties": ["0.5"]},
            {"name": "ScalePlatform", "position": [10, 2], "scale": [1, 1], "rotation": 0, "layer": 0,
             "objectTag": "", "properties": ["2", "LOW_PLATFORM", "", ""]},
            {"name": "Medal", "position": [12.5, 3.25], "scale": [1, 1], "rotation": 15, "layer": 2,
             "objectTag": "Bonus", "properties": ["kept", "as is"]}]})");
        for (const char* kind : {"HopperEnemy", "Medal"}) {
            Write(std::string("LevelObjects/") + kind + ".json",
                  std::string(R"({"$type": "ObjectDef", "templatePath": ")") + kind +
                      R"(", "minDisplay": [-0.5, 0], "maxDisplay": [0.5, 1],
                      "shapes": [{"$type": "BoxDef", "min": [-0.5, 0], "max": [0.5, 1]}]})");
        }
        for (const char* piece : {"HopperEnemy", "Medal", "GroundMid1_2", "PlatformMid1_2"}) {
            Write(std::string("LevelObjects/Templates/") + piece + ".json",
                  std::string(R"({"$type": "Template", "root": {"name": ")") + piece + R"(", "components": [], "children": []}})");
        }
        // Comes once the folder is filled. From here on sections and templates are read from it,
        // and what the viewer saves lands in it.
        engine::Resources::UseStore(engine::ResourceStore::OverFolder(folder.path));
    }

    // Makes missing folders on the way and replaces a file of the same name.
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder.path / name;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read at once.
        std::ofstream(file) << text;
    }

    TempFolder folder;
};

TEST_F(SectionViewerTest, ShowsTheSectionWithItsComponentsAndSavesItBackUnderItsSaveName) {
    auto* viewer = engine::SceneObject::Create("SectionViewer")->AddComponent<SectionViewer>();
    // Builds the section below the viewer's own object, which is why the paths looked up next
    // begin with SectionViewer.
    ASSERT_TRUE(viewer->Show("Trial"));
    engine::SceneObject* hopper = engine::SceneObject::Find("SectionViewer/Section/HopperEnemy");
    ASSERT_NE(hopper, nullptr);
    auto* hopperInfo = hopper->GetComponent<HopperEnemyEditorInfo>();
    ASSERT_NE(hopperInfo, nullptr);
    EXPECT_FLOAT_EQ(hopperInfo->meetTimeOffset, 0.5f);
    engine::SceneObject* platform = engine::SceneObject::Find("SectionViewer/Section/ScalePlatform");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->ChildCount(), 2u) << "its pieces, shown inside the section";
    physics::Vector2 min, max;
    // No UpdateDisplayRange call is needed here, as Show leaves the range up to date. Two units of
    // low platform from (10, 2) give x 10 to 12 and y from 2 - 2 = 0 to 2 + 1 = 3.
    platform->GetComponent<ScalePlatformEditorInfo>()->GetDisplayRange(min, max);
    EXPECT_EQ(min, physics::Vector2(10, 0));
    EXPECT_EQ(max, physics::Vector2(12, 3));

    // Edited: the hopper waits longer and moves, the section grows and is saved as a copy.
    hopperInfo->meetTimeOffset = 1.25f;
    // Save takes an object's position from its transform and its properties from its component, so
    // an edit to either reaches the file.
    hopper->GetTransform().SetLocalPosition({5.5f, 1.5f, 0.0f});
    viewer->GetEditorInfo()->width = 32.0f;
    viewer->GetEditorInfo()->saveName = "TrialCopy";
    ASSERT_TRUE(viewer->Save());
    const std::shared_ptr<SectionDef> saved = SectionDef::Load("TrialCopy");
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->width, 32.0f);
    // The objects are then read by index, which holds because saving keeps the section's order:
    // hopper, platform, medal.
    ASSERT_EQ(saved->objects.size(), 3u);
    EXPECT_EQ(saved->objects[0].position, physics::Vector2(5.5f, 1.5f));
    EXPECT_EQ(saved->objects[0].properties, Properties{"1.25"});
    EXPECT_EQ(saved->objects[1].properties, (Properties{"2", "LOW_PLATFORM", "", ""}));
    // A kind without its own component keeps everything as read.
    const SectionObjectDef& medal = saved->objects[2];
    EXPECT_EQ(medal.name, "Medal");
    EXPECT_EQ(medal.position, physics::Vector2(12.5f, 3.25f));
    EXPECT_FLOAT_EQ(medal.rotation, 15.0f);
    EXPECT_EQ(medal.layer, 2);
    EXPECT_EQ(medal.objectTag, "Bonus");
    EXPECT_EQ(medal.properties, (Properties{"kept", "as is"}));

    // The save name is a file name in the data folder and nothing more.
    const CapturedLog log;
    // Taken as a path from the Sections folder, this name would lead to Trial.json one level up,
    // which is where the last check looks for a file.
    viewer->GetEditorInfo()->saveName = "../Trial";
    EXPECT_FALSE(viewer->Save());
    EXPECT_TRUE(log.HasLineWith({"[SectionViewer]", "no plain file name"}));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "Trial.json"));
}

}  // namespace
}  // namespace gromble::test
