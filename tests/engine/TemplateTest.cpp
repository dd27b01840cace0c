/*
 * Checks how JSON templates become object trees, from reading the text to waking the behaviours,
 * and how bad data is refused. Mover, Marker and PoolFiller are registered so that entries under
 * "components" can create them by type name. Tests put JSON into the harness's resources under a
 * path ending in ".json" and load it by the same path without the ending. Where log lines matter,
 * a CapturedLog is created before the load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServiceFixtures.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "support/HeadlessHarness.h"

using namespace engine;
using gromble::test::CapturedLog;
using gromble::test::HeadlessHarness;

namespace {

// A behaviour with fields of its own, read from its template entry.
class Mover : public Behaviour {
public:
    float speed = 1.0f;
    std::string label = "none";
    // Taken at the moment of Awake, so it shows whether the children were already attached by
    // then.
    std::size_t childrenSeenInAwake = 0;
    int awakeCalls = 0;

    void ReadFields(const nlohmann::json& fields) override {
        // Passing the current value as the default leaves a field alone when its key is missing. A
        // value of the wrong type makes nlohmann's value() throw.
        speed = fields.value("speed", speed);
        label = fields.value("label", label);
    }
    void Awake() override {
        ++awakeCalls;
        childrenSeenInAwake = Owner().ChildCount();
    }
};
REGISTER_COMPONENT(Mover);

class Marker : public Behaviour {};
REGISTER_COMPONENT(Marker);

// One tree holds the awkward cases together: an unregistered component type, a Mover without
// fields, an active child below an inactive one, and a child with a rect.
constexpr const char* CRATE = R"({
  "$type": "Template",
  "root": { "name": "Crate", "position": [1, 2, 3], "rotation": 90, "scale": [2, 2, 1], "layer": "Props",
    "components": [ {"type": "Mover", "speed": 4.5, "label": "crate"}, {"type": "NoSuchThing", "x": 1} ],
    "children": [
      { "name": "Lid", "active": false, "components": [ {"type": "Mover"} ],
        "children": [ { "name": "Hinge", "components": [ {"type": "Marker"} ] } ] },
      { "name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [10, 20], "pivot": [0, 1]} } ] } })";

struct TemplateTest : ::testing::Test {
    HeadlessHarness harness;
    void SetUp() override { harness.Resources().Put("Templates/Crate.json", CRATE); }
};

}  // namespace

TEST_F(TemplateTest, InstantiateCopiesTheTreeWithActiveFlagsTransformsAndFields) {
    CapturedLog log;
    SceneObject* crate = Template::Instantiate("Templates/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(crate->GetTransform().LocalRotation(), 90.0f);
    EXPECT_EQ(crate->LayerName(), "Props");

    auto* mover = crate->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4.5f);
    EXPECT_EQ(mover->label, "crate");
    EXPECT_EQ(mover->childrenSeenInAwake, 2u) << "Awake runs once the whole copy exists";
    EXPECT_EQ(crate->Components().size(), 1u) << "the unknown type is skipped";
    EXPECT_TRUE(log.HasLineWith({"[Template]", "NoSuchThing", "Crate"}));

    SceneObject* lid = crate->FindChild("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->ActiveSelf());
    // Hinge keeps its own flag on, but Lid above it is off, so it is not active in the hierarchy.
    EXPECT_TRUE(crate->FindChild("Lid/Hinge")->ActiveSelf());
    EXPECT_FALSE(crate->FindChild("Lid/Hinge")->ActiveInHierarchy());
    auto* lidMover = lid->GetComponent<Mover>();
    EXPECT_EQ(lidMover->awakeCalls, 0) << "an inactive object's behaviours sleep until it is activated";
    EXPECT_EQ(lidMover->speed, 1.0f) << "missing fields keep their defaults";
    // Activation wakes the behaviour at once, with no frame run in between.
    lid->SetActive(true);
    EXPECT_EQ(lidMover->awakeCalls, 1);

    const RectTransform* box = crate->FindChild("Label")->GetRectTransform();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->anchorMax, Vector2(1, 1));
    EXPECT_EQ(box->sizeDelta, Vector2(10, 20));
    EXPECT_EQ(crate->FindChild("Lid")->GetRectTransform(), nullptr);
}

TEST_F(TemplateTest, CopiesAreIndependentAndGoUnderAParent) {
    // Both copies come from one loaded template, so state shared between copies would show when
    // the first one is changed.
    auto crateTemplate = Resources::Load<Template>("Templates/Crate");
    ASSERT_NE(crateTemplate, nullptr);
    SceneObject* holder = SceneObject::Create("Holder");
    holder->GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject* first = crateTemplate->Instantiate(holder);
    SceneObject* second = crateTemplate->Instantiate(holder);
    first->GetComponent<Mover>()->speed = 9.0f;
    first->FindChild("Lid")->SetActive(true);

    EXPECT_EQ(second->GetComponent<Mover>()->speed, 4.5f);
    EXPECT_FALSE(second->FindChild("Lid")->ActiveSelf());
    EXPECT_EQ(holder->ChildCount(), 2u);
    // The holder is neither turned nor scaled, so its x of 10 simply adds to the crate's 1.
    EXPECT_EQ(first->GetTransform().Position(), Vector3(11, 2, 3));
    // A crate has a Mover on its root and one on its lid, four in all for two crates. Only the
    // first lid was activated, which leaves three without the inactive ones.
    EXPECT_EQ(holder->GetComponentsInChildren<Mover>().size(), 3u) << "inactive lids left out";
    EXPECT_EQ(holder->GetComponentsInChildren<Mover>(true).size(), 4u);
    // Marker sits on Hinge, below the lid, so the default search finds just the one in the first
    // crate.
    EXPECT_EQ(Engine::Instance().FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(Engine::Instance().FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(TemplateTest, NewCopiesStartInTheNextFrameLikeAnyNewObject) {
    SceneObject* crate = Template::Instantiate("Templates/Crate");
    auto* mover = crate->GetComponent<Mover>();
    EXPECT_FALSE(mover->HasStarted());
    harness.RunFrames(1);
    EXPECT_TRUE(mover->HasStarted());
}

TEST_F(TemplateTest, MissingOrMalformedTemplatesGiveNone) {
    CapturedLog log;
    EXPECT_EQ(Template::Instantiate("Templates/Nothing"), nullptr);
    // The position is a string where numbers are needed, and the whole template is refused rather
    // than built with a default position.
    harness.Resources().Put("Templates/Bad.json", R"({"$type": "Template", "root": {"name": "B", "position": "left"}})");
    EXPECT_EQ(Resources::Load<Template>("Templates/Bad"), nullptr);
    // 1e300 is a valid JSON number and fits a double, but a float ends near 3.4e38.
    harness.Resources().Put("Templates/Far.json", R"({"$type": "Template", "root": {"position": [1e300, 0]}})");
    EXPECT_EQ(Resources::Load<Template>("Templates/Far"), nullptr) << "beyond a float";
    // Well-formed JSON is not enough: the "$type" has to name a template.
    harness.Resources().Put("Templates/NotOne.json", R"({"$type": "SectionDef", "width": 3})");
    EXPECT_EQ(Resources::Load<Template>("Templates/NotOne"), nullptr);
    EXPECT_TRUE(log.HasLineWith({"Templates/Nothing"}));
    EXPECT_EQ(Engine::Instance().FindObjectsOfType<Mover>(true).size(), 0u);
}

// Reading and building a template recurse per level: a runaway nesting is refused as bad data, named with its
// path, before it can overflow the stack.
TEST_F(TemplateTest, TemplatesNestedBeyondTheLimitAreRefusedWithTheirPath) {
    // Writes depth - 1 wrapping objects around one leaf, so a depth of 1 is the leaf alone and a
    // depth of 3 is N, N, Leaf. The second loop closes exactly what the first opened.
    const auto nested = [](int depth) {
        std::string text = R"({"$type": "Template", "root": )";
        for (int i = 1; i < depth; ++i) text += R"({"name": "N", "children": [)";
        text += R"({"name": "Leaf"})";
        for (int i = 1; i < depth; ++i) text += "]}";
        return text + "}";
    };
    // 64 is the deepest nesting accepted and 65 the first refused. 20000 shows that the refusal
    // comes before the recursion gets deep.
    const struct {
        int depth;
        bool loads;
    } cases[] = {{1, true}, {64, true}, {65, false}, {20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string path = "Templates/Deep" + std::to_string(c.depth);
        harness.Resources().Put(path + ".json", nested(c.depth));
        CapturedLog log;
        const std::shared_ptr<Template> loaded = Resources::Load<Template>(path);
        EXPECT_EQ(loaded != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_TRUE(log.HasLineWith({"[Resources]", path, "nested deeper than 64"}));
        }
    }
}

namespace {

// Instantiates another template from its fields, away from its own tree, as pool set-ups do.
class PoolFiller : public Behaviour {
public:
    SceneObject* made = nullptr;
    void ReadFields(const nlohmann::json& fields) override {
        // This starts a second instantiation while the outer template is still being built, so the
        // waking of new behaviours has to cope with being nested.
        made = Template::Instantiate(fields.value("template", std::string()));
    }
};
REGISTER_COMPONENT(PoolFiller);

}  // namespace

TEST_F(TemplateTest, TemplatesBuiltFromFieldsWakeTooAndComponentsCanStartDisabled) {
    harness.Resources().Put("Templates/Pool.json", R"({"$type": "Template", "root": {"name": "Pool",
        "components": [ {"type": "PoolFiller", "template": "Templates/Crate"}, {"type": "Marker", "enabled": false} ]}})");
    SceneObject* pool = Template::Instantiate("Templates/Pool");
    ASSERT_NE(pool, nullptr);
    SceneObject* crate = pool->GetComponent<PoolFiller>()->made;
    ASSERT_NE(crate, nullptr);
    // The crate was instantiated without a parent, so it is a root of its own and not part of the
    // pool's tree.
    EXPECT_EQ(crate->Parent(), nullptr);
    // Exactly one Awake: the outer build must neither leave out the inner tree nor wake it a
    // second time.
    EXPECT_EQ(crate->GetComponent<Mover>()->awakeCalls, 1);
    EXPECT_FALSE(pool->GetComponent<Marker>()->IsEnabled());
    harness.RunFrames(1);
    EXPECT_FALSE(pool->GetComponent<Marker>()->HasStarted()) << "a disabled behaviour does not start";
    EXPECT_TRUE(pool->GetComponent<PoolFiller>()->HasStarted());
}
