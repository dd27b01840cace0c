#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpawnerFixture.h"
#include "actors/AnimationExtraInfo.h"
#include "actors/Player.h"
#include "core/ObjectDef.h"
#include "core/TemplatePoolObjectController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Template.h"

namespace gromble::test {
namespace {

using physics::Vector2;

// Every request the spawner makes of the resource store, answered from the store's cache or not.
int Requests() {
    const auto stats = engine::Resources::GetStats();
    return stats.loads + stats.cacheHits + stats.misses;
}

// A template of one object whose only child names which file it came from.
std::string Marked(std::string_view marker, std::string_view extraComponents = "") {
    return std::string(R"({"$type": "Template", "root": {"name": "T", "components": [)") + std::string(extraComponents) +
           R"(], "children": [{"name": ")" + std::string(marker) + R"("}]}})";
}

std::string Definition(std::string_view templatePath, bool variant, std::string_view extra = "") {
    return std::string(R"({"$type": "ObjectDef", "templatePath": ")") + std::string(templatePath) +
           R"(", "hasEnvMapper": )" + (variant ? "true" : "false") +
           R"(, "minDisplay": [-1, 0], "maxDisplay": [1, 2])" + std::string(extra) + "}";
}

const char* MarkerOf(const ObjectSpawner::TemplateData& entry) {
    const auto& children = entry.templateAsset->Root().children;
    return children.empty() ? "" : children.front().name.c_str();
}

class ObjectSpawnerCacheTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        Put("Environments/Test", R"({"$type": "EnvTemplateMapper", "envSubFolderName": "Night",
                                     "templateNames": ["VariedT", "ListedT", "Bare"]})");
        Put("LevelObjects/Plain", Definition("PlainT", false));
        Put("LevelObjects/Varied", Definition("VariedT", true));
        Put("LevelObjects/Animated", Definition("PlainT", true, R"(, "animationExtraPath": "Clips/Animated")"));
        Put("LevelObjects/WrongType", R"({"$type": "SectionDef", "width": 3})");
        Put("AnimationExtraInfo/Clips/Animated",
            R"({"$type": "AnimationExtraInfo", "clips": [{"name": "Run", "numFrames": 12, "fps": 30}]})");
        Put("LevelObjects/Templates/PlainT", Marked("Plain"));
        Put("LevelObjects/Templates/Elsewhere/PlainT", Marked("Elsewhere"));
        Put("LevelObjects/Templates/VariedT", Marked("Day"));
        Put("LevelObjects/Templates/Night/VariedT", Marked("Night"));
        Put("LevelObjects/Templates/ListedT", Marked("Day"));
        Put("LevelObjects/Templates/Night/ListedT", Marked("Night"));
        // Without a definition: the first sprite renderer depth first is the nested one, not the root's
        // second child.
        Put("LevelObjects/Templates/Night/Bare", R"({"$type": "Template", "root": {"name": "Bare", "children": [
            {"name": "A", "children": [{"name": "Deep", "components": [
                {"type": "SpriteRenderer", "spriteBounds": {"min": [-0.5, 0], "max": [0.5, 3]}}]}]},
            {"name": "B", "components": [{"type": "SpriteRenderer", "size": [10, 10]}]}]}})");
        Put("LevelObjects/Templates/Empty", R"({"$type": "Template", "root": {"name": "Empty", "children": [{"name": "X"}]}})");
        spawner->LoadEnvironment("Test");
    }
};

TEST_F(ObjectSpawnerCacheTest, NamesBecomeDefinitionsTemplatesAndBoundsOnceEach) {
    struct Row {
        const char* name;
        const char* templateName;
        const char* envFolder;
        const char* marker;  // "" for the dummy, which has no children
        Vector2 min, max;
        bool hasDefinition;
    };
    const Row rows[] = {
        {"Plain", "PlainT", "", "Plain", {-1, 0}, {1, 2}, true},
        {"Varied", "VariedT", "Night", "Night", {-1, 0}, {1, 2}, true},
        // Shares its template with Plain, which cached it first without the variant flag.
        {"Animated", "PlainT", "", "Plain", {-1, 0}, {1, 2}, true},
        {"Bare", "Bare", "Night", "A", {-0.5f, 0}, {0.5f, 3}, false},
        {"Empty", "Empty", "", "X", {0, 0}, {0, 0}, false},
        {"Missing", "Missing", "", "", {0, 0}, {0, 0}, false},
        {"WrongType", "WrongType", "", "", {0, 0}, {0, 0}, false},
    };
    const auto dummy = engine::Resources::Load<engine::Template>(ObjectSpawner::DUMMY_TEMPLATE);
    std::vector<std::shared_ptr<ObjectSpawner::ObjectData>> first;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto data = spawner->GetObject(row.name);
        ASSERT_TRUE(data && data->templateData);
        EXPECT_EQ(data->definition != nullptr, row.hasDefinition);
        EXPECT_EQ(data->templateData->name, row.templateName);
        EXPECT_EQ(data->templateData->folder, ObjectSpawner::DEFAULT_TEMPLATE_FOLDER);
        EXPECT_EQ(data->templateData->envFolder, row.envFolder);
        EXPECT_STREQ(MarkerOf(*data->templateData), row.marker);
        if (row.marker[0] == '\0') {
            EXPECT_EQ(data->templateData->templateAsset, dummy);
        }
        EXPECT_EQ(data->minBound, row.min);
        EXPECT_EQ(data->maxBound, row.max);
        first.push_back(data);
    }
    EXPECT_EQ(first[0]->templateData, first[2]->templateData) << "one template entry per template name";
    ASSERT_TRUE(first[2]->animationExtraInfo);
    ASSERT_EQ(first[2]->animationExtraInfo->clips.size(), 1u);
    EXPECT_EQ(first[2]->animationExtraInfo->clips[0].numFrames, 12);
    EXPECT_EQ(spawner->GetTemplateIfExists("Missing")->templateAsset, dummy) << "the dummy is cached under the name";

    // Asked again, nothing goes to the store, and the answers are the same entries.
    const int requests = Requests();
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(spawner->GetObject(rows[i].name), first[i]);
    EXPECT_EQ(Requests(), requests);

    // The first request fixed folder and variant flag: later ones asking otherwise get the same entry.
    EXPECT_EQ(spawner->GetTemplate("ListedT", ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, false)->envFolder, "");
    auto listed = spawner->GetTemplate("ListedT", "LevelObjects/Templates/Elsewhere", true);
    EXPECT_EQ(listed->envFolder, "");
    EXPECT_EQ(listed->folder, ObjectSpawner::DEFAULT_TEMPLATE_FOLDER);

    // Cleared names load again; a cleared template may take another folder, and its old pool stays.
    TemplatePool* oldPool = spawner->CreateTemplatePool("PlainT", 1, -1, nullptr, "ignored", false);
    spawner->ClearObjectDef("Plain");
    spawner->ClearTemplateDef("PlainT");
    EXPECT_EQ(spawner->GetObjectIfExists("Plain"), nullptr);
    EXPECT_EQ(spawner->GetTemplateIfExists("PlainT"), nullptr);
    auto elsewhere = spawner->GetTemplate("PlainT", "LevelObjects/Templates/Elsewhere", false);
    EXPECT_STREQ(MarkerOf(*elsewhere), "Elsewhere");
    EXPECT_EQ(elsewhere->pool, nullptr);
    auto reloaded = spawner->GetObject("Plain");
    EXPECT_NE(reloaded, first[0]);
    EXPECT_EQ(reloaded->templateData, elsewhere);
    const auto& pools = ObjectSpawnerTestPeer::TemplatePools(*spawner);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].get(), oldPool);
    EXPECT_GT(Requests(), requests);
}

TEST_F(ObjectSpawnerCacheTest, LoadingRoutinesWaitForTheirLoadsAndKeepOneEntryPerName) {
    // A miss takes frames; the name cached meanwhile by a synchronous lookup (with a pool of its template)
    // stays the one entry.
    ObjectSpawner::ObjectRequest request;
    driver->StartRoutine(spawner->GetObjectAsync("Varied", request));
    EXPECT_EQ(request.GetItem(), nullptr) << "a load never completes inside the call that started it";
    auto sync = spawner->GetObject("Varied");
    TemplatePool* pool = spawner->CreateTemplatePool("VariedT", 1, -1, nullptr, ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, true);
    ASSERT_TRUE(harness.RunUntil([&] { return request.GetItem() != nullptr; }, 10));
    EXPECT_EQ(request.GetItem(), sync);
    EXPECT_EQ(spawner->GetTemplateIfExists("VariedT")->pool, pool);
    // The same for a template alone: the pool made meanwhile stays the name's only pool.
    ObjectSpawner::TemplateRequest templateRequest;
    driver->StartRoutine(spawner->GetTemplateAsync("ListedT", templateRequest, ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, true));
    TemplatePool* listedPool = spawner->CreateTemplatePool("ListedT", 1, -1, nullptr, "ignored", false);
    ASSERT_TRUE(harness.RunUntil([&] { return templateRequest.GetItem() != nullptr; }, 10));
    EXPECT_EQ(templateRequest.GetItem(), spawner->GetTemplateIfExists("ListedT"));
    EXPECT_EQ(templateRequest.GetItem()->pool, listedPool);
    EXPECT_EQ(templateRequest.GetItem()->envFolder, "") << "the synchronous request came first and fixed the flag";
    EXPECT_EQ(ObjectSpawnerTestPeer::TemplatePools(*spawner).size(), 2u);

    // A hit finishes at once, inside the start.
    ObjectSpawner::ObjectRequest hit;
    driver->StartRoutine(spawner->GetObjectAsync("Varied", hit));
    EXPECT_EQ(hit.GetItem(), sync);

    // Alone, the routine builds what the immediate form builds: definitions, variants, clip data, bounds.
    for (const char* name : {"Animated", "Bare", "WrongType"}) {
        SCOPED_TRACE(name);
        ObjectSpawner::ObjectRequest alone;
        driver->StartRoutine(spawner->GetObjectAsync(name, alone));
        ASSERT_TRUE(harness.RunUntil([&] { return alone.GetItem() != nullptr; }, 10));
        EXPECT_EQ(alone.GetItem(), spawner->GetObjectIfExists(name));
    }
    EXPECT_TRUE(spawner->GetObjectIfExists("Animated")->animationExtraInfo);
    EXPECT_EQ(spawner->GetObjectIfExists("Bare")->templateData->envFolder, "Night");
    EXPECT_EQ(spawner->GetObjectIfExists("Bare")->maxBound, Vector2(0.5f, 3));
    EXPECT_EQ(spawner->GetObjectIfExists("WrongType")->definition, nullptr) << "an asset of another type is missing";
}

// --- environments ---

class ObjectSpawnerEnvironmentTest : public ObjectSpawnerCacheTest {
protected:
    // A level object that writes down the order in which environment changes reach it.
    class Recorder : public LevelObject {
    public:
        Recorder(bool isStaticKind, std::vector<std::string>& log) : staticKind(isStaticKind), log(&log) {}
        void Reset() override {
            LevelObject::Reset();
            isStatic = staticKind;
        }
        void SwapSceneNode(engine::SceneObject* next) override {
            log->push_back(tag);
            LevelObject::SwapSceneNode(next);
        }
        std::string tag;

    private:
        bool staticKind;
        std::vector<std::string>* log;
    };

    Recorder* Place(bool isStatic, std::string tag, float right) {
        auto object = std::make_unique<Recorder>(isStatic, swaps);
        object->Reset();
        object->tag = std::move(tag);
        object->Init(engine::SceneObject::Create("Varied"), nullptr, {-1, 0}, {0, 1}, {right, 0}, 0, {1, 1}, 0, nullptr);
        spawner->ManageLevelObject(object.get());
        owned.push_back(std::move(object));
        return owned.back().get();
    }
    static std::string Look(const LevelObject& object) {
        const engine::SceneObject* node = object.GetSceneNode();
        return node != nullptr && node->ChildCount() > 0 ? node->Child(0)->Name() : "";
    }

    void SetUp() override {
        ObjectSpawnerCacheTest::SetUp();
        Put("Environments/Day", R"({"$type": "EnvTemplateMapper", "envSubFolderName": "", "templateNames": []})");
        Put("Environments/OnlyListed", R"({"$type": "EnvTemplateMapper", "envSubFolderName": "Night",
                                           "templateNames": ["ListedT"]})");
        spawner->LoadEnvironment("Day");
    }

    std::vector<std::string> swaps;
    std::vector<std::unique_ptr<Recorder>> owned;
};

TEST_F(ObjectSpawnerEnvironmentTest, ChangesSwapCachedTemplatesPoolsAndLiveObjectsInListOrder) {
    auto varied = spawner->GetObject("Varied");
    auto plainListed = spawner->GetTemplate("ListedT", ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, false);
    spawner->CreateTemplatePool("VariedT", 2, -1, nullptr, ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, true);
    spawner->IncreaseTemplatePoolActiveRefCount("VariedT");
    // Listed static objects lie by right bound, so "far" comes after "near" though placed first.
    Place(true, "far", 20);
    Place(false, "runner", 0);
    Place(true, "near", 10);
    LevelObject* pooled = spawner->SpawnLevelObject("Varied", {30, 0});
    ASSERT_NE(pooled, nullptr);
    ASSERT_TRUE(pooled->GetTemplatePoolObject());
    EXPECT_EQ(Look(*pooled), "Day");

    // The environment already loaded: nothing but its own asset is asked for, nothing is swapped.
    const int requests = Requests();
    spawner->ChangeEnvironment("Day");
    EXPECT_EQ(Requests(), requests + 1);
    EXPECT_TRUE(swaps.empty());

    // A night with variants: the cached template, the idle pool instances and every live object of it.
    spawner->ChangeEnvironment("Test");
    EXPECT_EQ(varied->templateData->envFolder, "Night");
    EXPECT_STREQ(MarkerOf(*varied->templateData), "Night");
    EXPECT_EQ(swaps, (std::vector<std::string>{"near", "far", "runner"})) << "static by list order, then dynamic";
    for (const auto& object : owned) EXPECT_EQ(Look(*object), "Night") << object->tag;
    EXPECT_EQ(Look(*pooled), "Night");
    EXPECT_EQ(pooled->GetSceneNode(), pooled->GetTemplatePoolObject()->GetSceneNode()) << "the entry holds the new node";
    TemplatePool* pool = varied->templateData->pool;
    TemplatePool::Entry idle = pool->GetObject();
    EXPECT_EQ(idle->GetSceneNode()->Child(0)->Name(), "Night") << "idle instances are re-made";
    EXPECT_EQ(plainListed->envFolder, "") << "requested without the variant flag, it stays plain";

    // Back to a day: the variant goes again.
    swaps.clear();
    spawner->ChangeEnvironment("Day");
    EXPECT_EQ(varied->templateData->envFolder, "");
    EXPECT_EQ(swaps.size(), 3u);
    EXPECT_EQ(Look(*pooled), "Day");

    // Templates cached later take the variant of the environment in force when they are first asked for.
    spawner->ChangeEnvironment("OnlyListed");
    EXPECT_EQ(spawner->GetTemplate("Bare", ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, true)->envFolder, "");
    harness.RunFrames(1);
}

TEST_F(ObjectSpawnerEnvironmentTest, AMissingOrEmptyEnvironmentMeansNoVariantsAndOneLogLine) {
    struct Row {
        const char* environment;
        const char* line;
    };
    const Row rows[] = {
        {"Nowhere", "[ObjectSpawner] Environment \"Nowhere\" has no asset; it uses no variants"},
        {"Day", "[ObjectSpawner] Environment \"Day\" names no variant templates"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.environment);
        spawner->LoadEnvironment("Test");
        logLines.clear();
        spawner->LoadEnvironment(row.environment);
        EXPECT_EQ(logLines, std::vector<std::string>{row.line});
        EXPECT_EQ(spawner->GetEnvTemplateFolder(), "");
        spawner->ClearTemplateDef("VariedT");
        EXPECT_EQ(spawner->GetTemplate("VariedT", ObjectSpawner::DEFAULT_TEMPLATE_FOLDER, true)->envFolder, "");
    }
}

// --- effects, backgrounds and heroes ---

TEST_F(ObjectSpawnerCacheTest, EffectsComeFromTheirPoolsOrAreMadeAndDestroyed) {
    Put("Templates/Spark", Marked("Spark", R"({"type": "TemplatePoolObjectController", "autoKillTime": 0.5})"));
    Put("Templates/Smoke", Marked("Smoke"));
    TemplatePool* sparks = spawner->CreateTemplatePool("Spark", 1, -1, nullptr, ObjectSpawner::GENERIC_TEMPLATE_FOLDER, false);
    spawner->IncreaseTemplatePoolActiveRefCount("Spark");
    spawner->IncreaseTemplatePoolActiveRefCount("NoSuchEffect");  // neither cached nor pooled: nothing happens
    engine::SceneObject* holder = engine::SceneObject::Create("Holder");

    // Pooled: the waiting instance, under the parent, back in its pool after its lifetime in game time.
    engine::SceneObject* spark = spawner->SpawnSceneNode("Spark", &holder->GetTransform());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(sparks->GetNumCreated(), 1);
    EXPECT_EQ(spark->Parent(), holder);
    EXPECT_TRUE(spark->ActiveSelf());
    harness.RunFor(0.6f);
    EXPECT_FALSE(spark->ActiveSelf());
    EXPECT_EQ(sparks->GetAvailableObjects(), 1);
    // Destroyed by hand, a pooled effect goes back as well.
    spark = spawner->SpawnSceneNode("Spark");
    spawner->DestroySceneNode(spark);
    EXPECT_EQ(sparks->GetAvailableObjects(), 1);
    EXPECT_EQ(sparks->GetNumCreated(), 1);

    // Unpooled: a fresh copy each time, named after the effect, destroyed for good.
    engine::SceneObject* a = spawner->SpawnSceneNode("Smoke", &holder->GetTransform());
    engine::SceneObject* b = spawner->SpawnSceneNode("Smoke");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Smoke");
    EXPECT_EQ(a->Parent(), holder);
    engine::Ref<engine::SceneObject> gone = a;
    spawner->DestroySceneNode(a);
    harness.RunFrames(1);
    EXPECT_FALSE(gone);

    // No background template: no background, and nothing left behind.
    EXPECT_EQ(spawner->SpawnBackground("Nowhere"), nullptr);
    harness.RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("BackgroundNowhere"), nullptr);
}

TEST_F(ObjectSpawnerCacheTest, HeroesComeFromTheirQualityFolderAndOnlyHeroKindsMakeHeroes) {
    Put("LevelObjects/Hero", R"({"$type": "ObjectDef", "templatePath": "Hero", "poolType": "JEDI",
                                 "minDisplay": [-0.5, 0], "maxDisplay": [0.5, 2]})");
    Put("LevelObjects/NotAHero", Definition("PlainT", false));
    Put("LevelObjects/Templates/Players/Hero", Marked("Rigged", R"({"type": "Animator", "states": ["Idle", "CageLock"]})"));
    Put("LevelObjects/Templates/Players/SpriteOnly/Hero", Marked("Sprites"));

    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
    Player* hero = spawner->SpawnPlayer("Hero", {3, 1});
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetName(), "Hero");
    EXPECT_EQ(hero->GetPosition(), Vector2(3, 1));
    EXPECT_EQ(hero->GetMaxBound(), Vector2(3.5f, 3));
    EXPECT_EQ(hero->GetSceneNode()->Child(0)->Name(), "Rigged");
    EXPECT_TRUE(Live().empty()) << "Game holds and steps the hero, no list does";

    // The waiting hero in his cage.
    engine::SceneObject* waiting = spawner->SpawnPlayerSceneNode("Hero", nullptr);
    spawner->PlayerCageInit(waiting);
    harness.RunFrames(1);
    EXPECT_TRUE(waiting->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("CageLock"));

    // A kind that is no hero gives none, and the object made for it goes.
    EXPECT_EQ(spawner->SpawnPlayer("NotAHero", {0, 0}), nullptr);
    harness.RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("NotAHero"), nullptr);

    // Cleared, a hero's template is looked for again, at the quality in force.
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 0);
    spawner->ClearObjectDef("Hero");
    spawner->ClearTemplateDef("Hero");
    Player* plain = spawner->SpawnPlayer("Hero", {0, 0});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetSceneNode()->Child(0)->Name(), "Sprites");
}

}  // namespace
}  // namespace gromble::test
