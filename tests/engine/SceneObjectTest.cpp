/*
 * Checks the scene tree's geometry and lookups against values worked out by hand: transforms
 * through a parent, search by path and by depth, sibling order, layer names and rect corners. The
 * tests each set up a HeadlessHarness before the first object and build a small tree with
 * SceneObject::Create, whose optional second argument is the parent. Transform results are
 * compared within a tolerance, names and pointers exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Layers.h"
#include "support/HeadlessHarness.h"

using namespace engine;
using gromble::test::HeadlessHarness;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

std::vector<std::string> ChildNames(const SceneObject& o) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) names.push_back(o.Child(i)->Name());
    return names;
}

}  // namespace

TEST(SceneObject, WorldTransformFollowsTheParentChain) {
    HeadlessHarness harness;
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 5});
    parent->GetTransform().SetLocalRotation(90);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* child = SceneObject::Create("Child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 1});

    // The local point (1, 0, 1) is scaled to (2, 0, 1), turned 90 degrees about z to (0, 2, 1),
    // then moved by (10, 0, 5).
    ExpectNear(child->GetTransform().Position(), {10, 2, 6});
    EXPECT_FLOAT_EQ(child->GetTransform().Rotation(), 90);
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 1});
    ExpectNear(child->GetTransform().InverseTransformPoint({10, 2, 6}), {0, 0, 0});

    // A world position is taken back through the parent: (10, 4, 5) less (10, 0, 5) is (0, 4, 0),
    // turned by -90 degrees it is (4, 0, 0), and divided by the scale of 2 it is (2, 0, 0).
    child->GetTransform().SetPosition({10, 4, 5});
    ExpectNear(child->GetTransform().LocalPosition(), {2, 0, 0});

    // Re-parenting keeps the world placement unless asked not to.
    ASSERT_TRUE(child->SetParent(nullptr));
    ExpectNear(child->GetTransform().Position(), {10, 4, 5});
    EXPECT_FLOAT_EQ(child->GetTransform().LocalRotation(), 90);
    ExpectNear(child->GetTransform().LocalScale(), {2, 2, 1});
    // With false the local values stay and the world placement changes, so the old root position
    // (10, 4, 5) now counts from the parent.
    ASSERT_TRUE(child->SetParent(parent, false));
    ExpectNear(child->GetTransform().LocalPosition(), {10, 4, 5});
    EXPECT_FALSE(parent->SetParent(child)) << "an object cannot go under its own child";
}

TEST(SceneObject, FindAndSiblingOrder) {
    HeadlessHarness harness;
    SceneObject* root = SceneObject::Create("GameCamera");
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject::Create("B", root);
    SceneObject* c = SceneObject::Create("C", root);
    // Two objects share the name Target, and the one under C is nearer the root. A breadth-first
    // search would return that one.
    SceneObject* deep = SceneObject::Create("Target", SceneObject::Create("Inner", a));
    SceneObject::Create("Target", c);

    EXPECT_EQ(SceneObject::Find("GameCamera"), root);
    EXPECT_EQ(SceneObject::Find("GameCamera/A/Inner/Target"), deep);
    EXPECT_EQ(SceneObject::Find("GameCamera/Missing"), nullptr);
    EXPECT_EQ(root->FindDeep("Target"), deep) << "depth-first, children in order";
    EXPECT_EQ(deep->Path(), "GameCamera/A/Inner/Target");

    c->SetAsFirstSibling();
    EXPECT_THAT(ChildNames(*root), ::testing::ElementsAre("C", "A", "B"));
    c->SetAsLastSibling();
    EXPECT_THAT(ChildNames(*root), ::testing::ElementsAre("A", "B", "C"));
    // The index counts after the object is taken out: removing A leaves B, C, and inserting at 1
    // gives B, A, C.
    a->SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(*root), ::testing::ElementsAre("B", "A", "C"));
    EXPECT_EQ(c->SiblingIndex(), 2);
    EXPECT_EQ(root->FindDeep("Target"), deep) << "a's subtree now comes after b";
}

TEST(SceneObject, LayersByName) {
    HeadlessHarness harness;
    SceneObject* o = SceneObject::Create("O");
    EXPECT_EQ(o->LayerName(), "Default");
    EXPECT_TRUE(o->SetLayer(std::string_view("UI")));
    EXPECT_EQ(o->Layer(), Layers::UI);
    EXPECT_TRUE(o->SetLayer(std::string_view("Background")));
    EXPECT_EQ(Layers::NameToLayer("Background"), o->Layer());
    EXPECT_EQ(Layers::Mask(o->Layer()), 1u << o->Layer());
}

TEST(SceneObject, RectTransformCornersFromAnchorsInTheParentBox) {
    HeadlessHarness harness;
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddRectTransform().sizeDelta = {200, 100};
    SceneObject* panel = SceneObject::Create("Panel", canvas);
    RectTransform& box = panel->AddRectTransform();
    box.anchorMin = {0, 0};
    box.anchorMax = {1, 0};
    box.pivot = {0.5f, 0};
    box.sizeDelta = {-20, 30};  // 10 in from each side, 30 high, sitting on the bottom edge
    box.ApplyLayout();
    // The canvas spans -100 to 100 by -50 to 50. The panel is 200 - 20 = 180 wide, so x runs from
    // -90 to 90, and y from -50 to -20. Corner 0 is the lower left and corner 2 the upper right.
    const auto corners = box.WorldCorners();
    ExpectNear(corners[0], {-90, -50, 0});
    ExpectNear(corners[2], {90, -20, 0});
    EXPECT_EQ(box.OffsetMin(), Vector2(10, 0));
    EXPECT_EQ(box.OffsetMax(), Vector2(-10, 30));
}
