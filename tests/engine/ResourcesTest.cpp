/*
 * Checks how assets are found by a path without extension, turned into typed objects, cached,
 * released and loaded across frames. A type states its TYPE_NAME and is made by its own FromJson
 * or FromFile, or by a loader registered at run time; for JSON files the "$type" field decides
 * whether the file fits the type asked for. Most tests run on a store in memory, the folder tests
 * on real files under a data root. Asynchronous loads finish in Resources::Update, called directly
 * or reached by running harness frames. Resources is static, so the fixtures reset it around each
 * test.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServiceFixtures.h"
#include "engine/scene/Behaviour.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "support/HeadlessHarness.h"

namespace {

using engine::ResourceRequest;
using engine::Resources;
using engine::ResourceStore;
using engine::TextAsset;
using gromble::test::CapturedLog;
using gromble::test::TempFolder;

// Asset types of the three kinds a game type can be.
struct ObjectDef {
    static constexpr std::string_view TYPE_NAME = "ObjectDef";
    // Lets a file marked "MedalDef" load as an ObjectDef too, as a subclass would fit its base.
    // "LaserDef" is not listed, so such files are refused.
    static bool AcceptsType(std::string_view name) { return name == "ObjectDef" || name == "MedalDef"; }
    // Returns a shared_ptr where MedalDef returns a plain value; Load takes either form. A missing
    // poolType falls back to "LEVEL_OBJECT".
    static std::shared_ptr<ObjectDef> FromJson(const nlohmann::json& json) {
        auto def = std::make_shared<ObjectDef>();
        def->poolType = json.value("poolType", std::string("LEVEL_OBJECT"));
        return def;
    }
    std::string poolType;
};

// Has no AcceptsType, so a file fits only if its "$type" is exactly "MedalDef". FromJson throws if
// amount is absent or not a number, and Load has to turn that into a null result.
struct MedalDef {
    static constexpr std::string_view TYPE_NAME = "MedalDef";
    static MedalDef FromJson(const nlohmann::json& json) { return {json.at("amount").get<int>()}; }
    int amount = 0;
};

// Made from the file itself instead of parsed JSON. EXTENSIONS supplies the ending that the path
// leaves out: "Sprites/medal" finds "Sprites/medal.png".
struct Picture {
    static constexpr std::string_view TYPE_NAME = "Picture";
    static constexpr std::array EXTENSIONS{".png"};
    static Picture FromFile(const Resources::File& file) { return {file.name, file.diskPath}; }
    std::string name;
    std::optional<std::filesystem::path> diskPath;
};

// Made by a loader registered at run time, as the audio backend does for clips.
struct Clip {
    // The type has no maker function of its own, so this name is what ties it to the loader
    // registered under "Clip".
    static constexpr std::string_view TYPE_NAME = "Clip";
    std::string bytes;
};

void WriteText(const std::filesystem::path& file, std::string_view text) {
    // An ofstream does not create folders, so they have to exist before it opens the file.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::ResetForTests();
        // The counts in the tests rest on the five files put here: all five load as text, three
        // fit ObjectDef (Medal, Box and Sub/Coin) and two fit MedalDef. Adding a file here changes
        // those numbers.
        store = ResourceStore::InMemory();
        Resources::UseStore(store);
        store->Put("LevelObjects/Medal.json", R"({"$type": "MedalDef", "amount": 5, "poolType": "MEDAL"})");
        store->Put("LevelObjects/Box.json", R"({"$type": "ObjectDef"})");
        store->Put("LevelObjects/Laser.json", R"({"$type": "LaserDef"})");
        store->Put("LevelObjects/Sub/Coin.json", R"({"$type": "MedalDef", "amount": 1})");
        store->Put("Sections/list.txt", "2\r\nMenu\nMenuEnd\n");
    }
    void TearDown() override { Resources::ResetForTests(); }

    std::shared_ptr<ResourceStore> store;
};

TEST_F(ResourcesTest, MissingAndWrongTypedAssetsReturnNone) {
    EXPECT_EQ(Resources::Load<MedalDef>("LevelObjects/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<MedalDef>("LevelObjects/Laser"), nullptr);
    EXPECT_EQ(Resources::Load<MedalDef>("Sections/list"), nullptr);  // text, not JSON
    EXPECT_EQ(Resources::LoadJson("LevelObjects/Laser", "MedalDef"), nullptr);
    EXPECT_EQ(Resources::LoadText("LevelObjects/Nothing"), nullptr);
    // The medal exists only as ".json", while a Picture is looked for as ".png".
    EXPECT_EQ(Resources::Load<Picture>("LevelObjects/Medal"), nullptr);

    // A wrong type is no different from a missing asset when it arrives late.
    auto request = Resources::LoadAsync<MedalDef>("LevelObjects/Laser");
    Resources::Update();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset<MedalDef>(), nullptr);

    // The right type still loads after a wrong-typed attempt at the same path.
    EXPECT_NE(Resources::LoadJson("LevelObjects/Laser", "LaserDef"), nullptr);
    // Only the last LoadJson counts as a load; the failed attempts before it do not.
    EXPECT_EQ(Resources::GetStats().loads, 1);
}

TEST_F(ResourcesTest, AssetsAreMadeByTheirTypeAndSubclassTypesFitTheBase) {
    auto medal = Resources::Load<MedalDef>("LevelObjects/Medal");
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->amount, 5);
    // The same path, now asked for as another type: the cached MedalDef cannot serve, so a
    // separate ObjectDef is made from the same file.
    auto asBase = Resources::Load<ObjectDef>("LevelObjects/Medal");
    ASSERT_NE(asBase, nullptr);
    EXPECT_EQ(asBase->poolType, "MEDAL");
    EXPECT_EQ(Resources::Load<ObjectDef>("LevelObjects/Laser"), nullptr);

    // An empty type name accepts a document of whatever type.
    auto any = Resources::LoadJson("LevelObjects/Laser", "");
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->at("$type"), "LaserDef");
}

TEST_F(ResourcesTest, TextAssetsKeepTheirBytesAndJsonComesBeforeText) {
    auto list = Resources::LoadText("Sections/list");
    ASSERT_NE(list, nullptr);
    // The "\r\n" and the final newline stay as they are; splitting into lines is left to the
    // reader of the text.
    EXPECT_EQ(list->text, "2\r\nMenu\nMenuEnd\n");
    EXPECT_EQ(list->name, "Sections/list");
    // Both calls give the same object, so LoadText and Load<TextAsset> share one cache entry.
    EXPECT_EQ(Resources::Load<TextAsset>("Sections/list"), list);

    store->Put("Database/Objects.json", R"({"values": []})");
    store->Put("Database/Objects.txt", "not this one");
    EXPECT_EQ(Resources::LoadText("Database/Objects")->text, R"({"values": []})");
    // This file has no "$type", so the answer is the same empty name as for a missing asset; an
    // empty result does not tell the two apart.
    EXPECT_EQ(Resources::TypeNameOf("Database/Objects"), "");
    EXPECT_EQ(Resources::TypeNameOf("LevelObjects/Medal"), "MedalDef");
    EXPECT_EQ(Resources::TypeNameOf("Sections/list"), "TextAsset");
    EXPECT_EQ(Resources::TypeNameOf("Sections/none"), "");
}

TEST_F(ResourcesTest, LoadsAreCachedAndCountedUntilReleased) {
    auto first = Resources::Load<MedalDef>("LevelObjects/Medal");
    auto second = Resources::Load<MedalDef>("LevelObjects/Medal");
    EXPECT_EQ(first, second);
    auto json = Resources::LoadJson("LevelObjects/Medal", "MedalDef");
    EXPECT_EQ(json, Resources::LoadJson("LevelObjects/Medal", "MedalDef"));
    Resources::Stats stats = Resources::GetStats();
    EXPECT_EQ(stats.loads, 2);  // the medal and its document
    // One hit is the second Load, the other the second LoadJson.
    EXPECT_EQ(stats.cacheHits, 2);
    EXPECT_EQ(stats.fileReads, 2);  // the typed load does not keep the document: the first LoadJson reads again

    // One call drops everything cached under the path, here the medal and its document, which is
    // why releases is 2. The second call finds nothing and adds nothing.
    EXPECT_TRUE(Resources::Release("LevelObjects/Medal"));
    EXPECT_FALSE(Resources::Release("LevelObjects/Medal"));
    EXPECT_EQ(Resources::GetStats().releases, 2);
    EXPECT_EQ(first->amount, 5);  // holders keep what they have
    auto reloaded = Resources::Load<MedalDef>("LevelObjects/Medal");
    // "first" still keeps the old object alive, so the new one cannot get the same address and the
    // comparison is reliable.
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(Resources::GetStats().loads, 3);
}

TEST_F(ResourcesTest, UnloadUnusedDropsOnlyWhatNobodyHolds) {
    auto held = Resources::Load<MedalDef>("LevelObjects/Medal");
    // The result is dropped at once, as is the text below, so only the cache still holds these two
    // and UnloadUnused removes both.
    Resources::Load<MedalDef>("LevelObjects/Sub/Coin");
    Resources::LoadText("Sections/list");
    EXPECT_EQ(Resources::UnloadUnused(), 2);
    EXPECT_EQ(Resources::GetStats().releases, 2);
    EXPECT_EQ(Resources::Load<MedalDef>("LevelObjects/Medal"), held);

    // Unlike UnloadUnused, this drops the cache entry even though the test still holds the asset,
    // so the next Load makes a new object.
    EXPECT_TRUE(Resources::ReleaseAsset(held));
    EXPECT_NE(Resources::Load<MedalDef>("LevelObjects/Medal"), held);

    auto unload = Resources::UnloadUnusedAsync();
    EXPECT_FALSE(unload->IsDone());
    Resources::Update();
    EXPECT_TRUE(unload->IsDone());
    // Two from UnloadUnused, one from ReleaseAsset and one from the asynchronous unload, which
    // drops the medal reloaded above because nobody kept it.
    EXPECT_EQ(Resources::GetStats().releases, 4);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteAtALaterFrameEvenWhenCached) {
    auto cached = Resources::Load<MedalDef>("LevelObjects/Medal");
    // The asset is already in the cache, yet the request stays open until Update, so callers see
    // the same order of events whether or not the asset was loaded before.
    auto request = Resources::LoadAsync<MedalDef>("LevelObjects/Medal");
    std::vector<std::string> order;
    request->OnCompleted([&](auto&) { order.push_back("medal " + request->Path()); });
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Progress(), 0.0f);
    EXPECT_EQ(request->Asset<MedalDef>(), nullptr);
    EXPECT_TRUE(order.empty());

    Resources::Update();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(request->Asset<MedalDef>(), cached);
    EXPECT_EQ(request->Asset<ObjectDef>(), nullptr);  // asked as the wrong type
    EXPECT_EQ(order, std::vector<std::string>{"medal LevelObjects/Medal"});

    // A callback added after completion runs at once.
    bool ranAtOnce = false;
    request->OnCompleted([&](auto&) { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(ResourcesTest, AsyncRequestsKeepTheirOrderAndOnesStartedOnCompletionWaitAFrame) {
    // Each load now takes two calls of Update, which makes the difference between waiting one
    // frame and waiting two visible.
    Resources::SetAsyncFramesForTests(2);
    std::vector<std::string> order;
    std::shared_ptr<ResourceRequest> chained;
    auto first = Resources::LoadAsync<TextAsset>("Sections/list");
    first->OnCompleted([&](auto&) {
        order.push_back("list");
        // Started while the second Update is completing requests. That Update must not count
        // towards the new load, which needs two more of its own.
        chained = Resources::LoadAsync<MedalDef>("LevelObjects/Sub/Coin");
        chained->OnCompleted([&](auto&) { order.push_back("coin"); });
    });
    auto second = Resources::LoadAsync<ObjectDef>("LevelObjects/Box");
    second->OnCompleted([&](auto&) { order.push_back("box"); });

    Resources::Update();
    EXPECT_TRUE(order.empty());
    Resources::Update();
    EXPECT_EQ(order, (std::vector<std::string>{"list", "box"}));
    ASSERT_NE(chained, nullptr);
    EXPECT_FALSE(chained->IsDone());
    Resources::Update();
    Resources::Update();
    EXPECT_EQ(order, (std::vector<std::string>{"list", "box", "coin"}));
    EXPECT_EQ(chained->Asset<MedalDef>()->amount, 1);
}

// Adds nothing to Behaviour; it only gives the routine below an owner.
class Loader : public engine::Behaviour {};

TEST(ResourcesFrameTest, ARoutineAwaitingALoadResumesAtTheNextFrameWithTheAsset) {
    gromble::test::HeadlessHarness harness;
    harness.Resources().Put("LevelObjects/Medal.json", R"({"$type": "MedalDef", "amount": 5})");
    harness.RunFrames(1);
    Loader* loader = engine::SceneObject::Create("Loader")->AddComponent<Loader>();
    std::vector<std::string> trace;
    // The trace is passed as a parameter and not captured: the lambda object is gone once this
    // statement ends, while the routine's frame lives on and would be left with dangling captures.
    loader->StartRoutine([](std::vector<std::string>& trace) -> engine::Routine {
        const int started = engine::Time::FrameCount();
        auto request = Resources::LoadAsync<MedalDef>("LevelObjects/Medal");
        co_await request;
        trace.push_back("frames " + std::to_string(engine::Time::FrameCount() - started) + ", amount " +
                        std::to_string(request->Asset<MedalDef>()->amount));
    }(trace));
    // The routine has already run up to its co_await inside StartRoutine, but the load is not
    // ready within the same frame.
    EXPECT_TRUE(trace.empty());
    harness.RunFrames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"frames 1, amount 5"});
}

TEST_F(ResourcesTest, LoadAllFindsEveryAssetOfTheTypeInPathOrder) {
    auto medals = Resources::LoadAll<MedalDef>("LevelObjects");
    ASSERT_EQ(medals.size(), 2u);
    EXPECT_EQ(medals[0]->amount, 5);  // LevelObjects/Medal
    EXPECT_EQ(medals[1]->amount, 1);  // LevelObjects/Sub/Coin
    // Counts the two medals as well, since ObjectDef accepts their type; Laser is left out.
    EXPECT_EQ(Resources::LoadAll<ObjectDef>("LevelObjects").size(), 3u);
    // The empty folder name covers the whole store, and JSON files count as text assets too.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 5u);
    EXPECT_TRUE(Resources::LoadAll<MedalDef>("Nowhere").empty());
}

TEST_F(ResourcesTest, FieldsOfTheWrongKindAreReportedAndReadAsNone) {
    store->Put("LevelObjects/Broken.json", R"({"$type": "MedalDef", "amount": "five"})");
    CapturedLog log;
    EXPECT_EQ(Resources::Load<MedalDef>("LevelObjects/Broken"), nullptr);
    EXPECT_TRUE(log.HasLineWith({"[Resources]", "MedalDef", "LevelObjects/Broken"}));
}

// A number that no double holds is well-formed JSON that cannot be read; like a malformed file it is damage,
// named with its file, and never an exception out of the load.
TEST_F(ResourcesTest, NumbersBeyondADoubleMakeTheFileDamagedNotTheGameStop) {
    // The second text hides the number in nested arrays of a field that MedalDef never reads, and
    // the third is a bare number with no object around it. Each still makes the whole file
    // damaged.
    const char* texts[] = {
        R"({"$type": "MedalDef", "amount": 1e400})",
        R"({"$type": "MedalDef", "amount": 5, "curve": [0, [1, -9E999]]})",
        "1e400",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Clears what may be cached for the path, so that each text is read afresh.
        Resources::Release("LevelObjects/Huge");
        store->Put("LevelObjects/Huge.json", text);
        CapturedLog log;
        EXPECT_EQ(Resources::LoadJson("LevelObjects/Huge", ""), nullptr);
        EXPECT_EQ(Resources::Load<MedalDef>("LevelObjects/Huge"), nullptr);
        EXPECT_TRUE(log.HasLineWith({"[Resources]", "Damaged JSON", "LevelObjects/Huge.json"}));
    }
}

// SetUp replaces the base version without calling it, so none of the in-memory files exist here
// and the inherited store pointer stays null. Tests reach the current store through
// Resources::Store() instead. TearDown is inherited.
class ResourcesFolderTest : public ResourcesTest {
protected:
    void SetUp() override {
        Resources::ResetForTests();
        // One level below the temporary folder, so that a test can place a file beside the data
        // root and still have it cleaned up.
        root = folder.path / "data";
        WriteText(root / "LevelObjects/Medal.json", R"({"$type": "MedalDef", "amount": 5})");
        // A few bytes are enough, because Picture keeps only the name and path and Clip only
        // copies what it reads.
        WriteText(root / "Sprites/medal.png", "\x89PNG");
        WriteText(root / "Audios/jump.ogg", "OggS");
        ASSERT_TRUE(Resources::SetDataRoot(root));
    }

    TempFolder folder;
    std::filesystem::path root;
};

TEST_F(ResourcesFolderTest, AMalformedJsonFileIsNamedWithThePositionInTheLog) {
    WriteText(root / "Sections/Bad.json", "{\n  \"$type\": \"SectionDef\",\n  \"width\": ,\n}\n");
    CapturedLog log;
    EXPECT_EQ(Resources::LoadJson("Sections/Bad", "SectionDef"), nullptr);
    EXPECT_EQ(Resources::Load<MedalDef>("Sections/Bad"), nullptr);
    // The position follows from the text: the first line takes 2 bytes and the second 25, so the
    // third starts after byte 27. The stray comma is its 12th character, which is byte 39 counted
    // from 1.
    const std::string file = (root / "Sections/Bad.json").string();
    EXPECT_TRUE(log.HasLineWith({"[Resources]", "Malformed JSON", file, "at byte 39", "line 3, column 12"}))
        << (log.lines.empty() ? "" : log.lines.front());
}

TEST_F(ResourcesFolderTest, FileAssetsResolveToTheirFileOnDisk) {
    auto picture = Resources::Load<Picture>("Sprites/medal");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, "Sprites/medal.png");
    EXPECT_EQ(picture->diskPath, root / "Sprites/medal.png");

    // Clips: the backend registers its loader; ".wav" is tried before ".ogg".
    Resources::RegisterFileLoader("Clip", {".wav", ".ogg"}, [](const Resources::File& file) {
        return std::make_shared<Clip>(Clip{file.Read().data});
    });
    auto clip = Resources::Load<Clip>("Audios/jump");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->bytes, "OggS");
    EXPECT_EQ(Resources::Load<Clip>("Audios/land"), nullptr);
}

TEST_F(ResourcesFolderTest, FilesPutInMemoryHideTheFolderFiles) {
    Resources::Store().Put("LevelObjects/Medal.json", R"({"$type": "MedalDef", "amount": 9})");
    Resources::Store().Put("LevelObjects/Extra.json", R"({"$type": "MedalDef", "amount": 2})");
    EXPECT_EQ(Resources::Load<MedalDef>("LevelObjects/Medal")->amount, 9);
    // Medal exists both in memory and in the folder but is listed once; Extra is the second.
    EXPECT_EQ(Resources::LoadAll<MedalDef>("LevelObjects").size(), 2u);
}

TEST_F(ResourcesFolderTest, PathsThatLeaveTheDataFolderAreRefused) {
    // The file really exists and holds a valid medal, so a null result means that the path was
    // refused and not that nothing was found.
    WriteText(folder.path / "secret.json", R"({"$type": "MedalDef", "amount": 1})");
    // Gives a way out of the data folder that shows no ".." in the path; only resolving the link
    // reveals where it leads.
    std::filesystem::create_directory_symlink(folder.path, root / "link");
    CapturedLog log;
    for (const char* path : {"../secret", "LevelObjects/../../secret", "link/secret", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Load<MedalDef>(path), nullptr);
        EXPECT_EQ(Resources::LoadText(path), nullptr);
    }
    EXPECT_TRUE(log.HasLineWith({"[Resources]", "outside the data folder", "../secret"}));
    EXPECT_TRUE(Resources::LoadAll<MedalDef>("..").empty());
    // A "." step stays inside the folder, so the path is still accepted.
    EXPECT_NE(Resources::Load<MedalDef>("LevelObjects/./Medal"), nullptr);
}

TEST(ResourcesDataRootTest, AMissingDataFolderIsReported) {
    CapturedLog log;
    EXPECT_FALSE(Resources::SetDataRoot("/nonexistent/gromble/data"));
    EXPECT_TRUE(log.HasLineWith({"[Resources]", "/nonexistent/gromble/data"}));
}

}  // namespace
