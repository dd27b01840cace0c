/*
 * Checks how the editor's info component turns a definition's display range into world bounds.
 * Init supplies the definition and tag, UpdateDisplayRange computes the bounds from the node's
 * transform, and GetDisplayRange reads the stored result. One component is taken through a turned
 * node, a frame's refresh and a second Init without shapes.
 */
#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "core/LevelObjectEditorInfo.h"

namespace {

using gromble::test::LevelObjectFixture;
using physics::Vector2;

class LevelObjectEditorInfoTest : public LevelObjectFixture {};

TEST_F(LevelObjectEditorInfoTest, DisplayRangeFramesTheDefinitionUnderTheObjectsTransform) {
    engine::SceneObject* parent = engine::SceneObject::Create("Section");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    engine::SceneObject* node = engine::SceneObject::Create("Box", parent);
    node->GetTransform().SetLocalPosition({2, 1, 5});
    node->GetTransform().SetLocalRotation(90.0f);
    auto* info = node->AddComponent<LevelObjectEditorInfo>();

    // The display range -0.5..0.5 by 0..1, turned a quarter and placed at (12, 1).
    info->Init(LoadDef("BoxObstacle"), "FromSection", "");
    EXPECT_EQ(info->GetObjectTag(), "FromSection");
    ASSERT_NE(info->GetShapeDefs(), nullptr);
    info->UpdateDisplayRange();
    Vector2 min, max;
    info->GetDisplayRange(min, max);
    // A quarter turn takes (x, y) to (-y, x), so the local range becomes -1..0 by -0.5..0.5 before
    // it moves to (12, 1).
    EXPECT_NEAR(min.x, 11.0f, 1e-5f);
    EXPECT_NEAR(min.y, 0.5f, 1e-5f);
    EXPECT_NEAR(max.x, 12.0f, 1e-5f);
    EXPECT_NEAR(max.y, 1.5f, 1e-5f);

    // The frame's refresh follows the object when it moves.
    node->GetTransform().SetLocalRotation(0.0f);
    harness.RunFrames(1);
    info->GetDisplayRange(min, max);
    EXPECT_NEAR(min.x, 11.5f, 1e-5f);
    EXPECT_NEAR(max.y, 2.0f, 1e-5f);
    EXPECT_FALSE(info->Save().has_value());

    // Without shapes there is only the object's own point; an override tag wins.
    info->Init(DefFromJson(R"({"$type": "ObjectDef", "minDisplay": [-5, -5], "maxDisplay": [5, 5]})"), "FromSection",
               "Override");
    EXPECT_EQ(info->GetObjectTag(), "Override");
    EXPECT_EQ(info->GetShapeDefs(), nullptr);
    info->UpdateDisplayRange();
    info->GetDisplayRange(min, max);
    // The definition's range of -5..5 is ignored here, so both corners fall on the node's
    // position.
    EXPECT_EQ(min, Vector2(12, 1));
    EXPECT_EQ(max, Vector2(12, 1));
}

}  // namespace
