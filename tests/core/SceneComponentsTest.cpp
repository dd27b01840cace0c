/*
 * Builds small SceneObject trees in the fixture's scene and checks what the scene helpers and
 * components make of them. Path, child search and screen box checks call GameUtility directly and
 * need no frame, and the syncer acts when Sync is called. The timed, depth and parent-destroying
 * components do their work as frames pass, so those tests advance the game through the harness
 * before they look. An object expected to vanish is held in an engine::Ref, which turns false once
 * the object is gone, where a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/AutoDestroy.h"
#include "core/AutoDestroyObject.h"
#include "core/GameUtility.h"
#include "core/PositionZLocker.h"
#include "core/SceneNodeParentDestroyer.h"
#include "core/SceneNodeSyncer.h"
#include "core/TypeCache.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

namespace {

using gromble::test::CoreFixture;
using engine::SceneObject;

class SceneComponentsTest : public CoreFixture {};

// Left unregistered until the type cache test registers it halfway, so that one name can be looked
// up both before and after.
class LateComponent : public engine::Behaviour {};

TEST_F(SceneComponentsTest, ScenePathsRelativeToARoot) {
    auto* top = SceneObject::Create("Player");
    auto* display = SceneObject::Create("Display", top);
    auto* arm = SceneObject::Create("Arm", display);
    auto* other = SceneObject::Create("Other");
    // The root's own name is left out and the names below it are joined by slashes, outermost
    // first.
    EXPECT_EQ(GameUtility::GetSceneNodePath(arm, top), "Display/Arm");
    EXPECT_EQ(GameUtility::GetSceneNodePath(display, top), "Display");
    EXPECT_EQ(GameUtility::GetSceneNodePath(top, top), "");
    EXPECT_EQ(GameUtility::GetSceneNodePath(arm, other), "Player/Display/Arm");  // not an ancestor: all of them
    EXPECT_EQ(GameUtility::GetSceneNodePath(arm, nullptr), "Player/Display/Arm");
}

TEST_F(SceneComponentsTest, AChildByNameIsFoundDepthFirstBelowTheParentOnly) {
    auto* top = SceneObject::Create("Target");
    auto* display = SceneObject::Create("Display", top);
    // The search goes down Display, then Arm, and meets this Target before the direct child made
    // next. A breadth-first search would return that other one. The parent is called Target as
    // well, so matching the start object would also show up here.
    auto* deep = SceneObject::Create("Target", SceneObject::Create("Arm", display));
    SceneObject::Create("Target", top);  // a direct child, but after Display's branch
    EXPECT_EQ(GameUtility::RecursiveFindChild(&top->GetTransform(), "Target"), &deep->GetTransform());
    EXPECT_EQ(GameUtility::RecursiveFindChild(&display->GetTransform(), "Arm"), &display->Child(0)->GetTransform());
    EXPECT_EQ(GameUtility::RecursiveFindChild(&deep->GetTransform(), "Target"), nullptr) << "never itself";
    EXPECT_EQ(GameUtility::RecursiveFindChild(nullptr, "Target"), nullptr);
}

TEST_F(SceneComponentsTest, AUIElementsBoxInWorldUnitsStartsAtItsLowerLeftCorner) {
    auto* element = SceneObject::Create("Banner");
    engine::RectTransform& box = element->AddRectTransform();
    box.sizeDelta = {40.0f, 30.0f};
    box.pivot = {0.0f, 0.0f};
    element->GetTransform().SetPosition({10.0f, 20.0f, 0.0f});
    element->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});  // as a canvas shrinks its pixels to world units
    // The size of 40 by 30 is scaled by 0.5 to 20 by 15. With the pivot at zero the position is
    // itself the lower left corner, so x and y stay 10 and 20.
    const engine::Rect rect = GameUtility::GetScreenCoordinates(box);
    EXPECT_FLOAT_EQ(rect.x, 10.0f);
    EXPECT_FLOAT_EQ(rect.y, 20.0f);
    EXPECT_FLOAT_EQ(rect.width, 20.0f);
    EXPECT_FLOAT_EQ(rect.height, 15.0f);
}

TEST_F(SceneComponentsTest, SyncerCopiesPairedObjectsOntoTheCopy) {
    auto* base = SceneObject::Create("Hero");
    auto* arm = SceneObject::Create("Arm", SceneObject::Create("Display", base));
    auto* copy = SceneObject::Create("HeroCopy");
    auto* copyArm = SceneObject::Create("Arm", SceneObject::Create("Display", copy));

    SceneNodeSyncer syncer(base, copy);
    // Arm lies at Display/Arm under both roots, which gives the syncer a counterpart to pair it
    // with. The result tells whether one was found.
    EXPECT_TRUE(syncer.AddSyncObject(arm));
    EXPECT_FALSE(syncer.AddSyncObject(SceneObject::Create("Hat", base)));  // the copy has none
    arm->GetTransform().SetLocalPosition({1, 2, 3});
    arm->GetTransform().SetLocalRotation(45);
    arm->GetTransform().SetLocalScale({-1, 1, 1});
    arm->SetActive(false);
    // The edits come after the pairing, so the copy must receive the values as they are at this
    // call, not those seen when the pair was made.
    syncer.Sync();
    EXPECT_FLOAT_EQ(copyArm->GetTransform().LocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(copyArm->GetTransform().LocalRotation(), 45.0f);
    EXPECT_FLOAT_EQ(copyArm->GetTransform().LocalScale().x, -1.0f);
    EXPECT_FALSE(copyArm->ActiveSelf());
}

TEST_F(SceneComponentsTest, TimedDestructionCountsGameTimeFromEachEnabling) {
    auto effect = OneObject("Dust", {{{"type", "AutoDestroy"}, {"TimeToDestroy", 0.5}}});
    engine::Ref<SceneObject> dust = effect->Instantiate();
    dust->SetActive(false);  // disabled before its time: the wait starts again when it comes back
    harness.RunFor(0.4f);
    dust->SetActive(true);
    // A timer that went on while the object was disabled would stand at 0.8 here, past the 0.5
    // limit. Restarted, it stands at 0.4 and the object lives; the next 0.2 brings it to 0.6.
    harness.RunFor(0.4f);
    EXPECT_TRUE(dust);
    harness.RunFor(0.2f);
    EXPECT_FALSE(dust);

    engine::Ref<SceneObject> target = SceneObject::Create("Banner");
    // The target is given by name, and Banner exists before the timer is instantiated. After 0.3
    // of a 0.25 wait the target is gone, while the object holding the timer stays.
    auto timer = OneObject("Timer", {{{"type", "AutoDestroyObject"}, {"TimeToDestroy", 0.25}, {"TargetObject", "Banner"}}});
    engine::Ref<SceneObject> holder = timer->Instantiate();
    harness.RunFor(0.3f);
    EXPECT_FALSE(target);
    EXPECT_TRUE(holder);
}

TEST_F(SceneComponentsTest, DepthFollowsTheLockedObjectAfterTheFrame) {
    auto* ground = SceneObject::Create("Ground");
    ground->GetTransform().SetLocalPosition({0, 0, 5});
    auto* shadow = SceneObject::Create("Shadow");
    auto* locker = shadow->AddComponent<PositionZLocker>();
    locker->lockTransform = ground;
    locker->offset = -0.5f;
    shadow->GetTransform().SetLocalPosition({3, 4, 0});
    // The component acts during a frame, so the depth is read after one has run: 5 from the ground
    // plus the offset of -0.5 gives 4.5. The x and y set above must come through unchanged.
    harness.RunFrames(1);
    const auto p = shadow->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.z, 4.5f);
}

TEST_F(SceneComponentsTest, ParentDestroyerEndsTheWholeEffect) {
    engine::Ref<SceneObject> effect = SceneObject::Create("Effect");
    auto* child = SceneObject::Create("Animation", effect.Get());
    // Kill is called on the child's component, yet the reference checked is the parent's. The
    // frame run next lets the destruction take effect.
    child->AddComponent<SceneNodeParentDestroyer>()->Kill();
    harness.RunFrames(1);
    EXPECT_FALSE(effect);
}

TEST_F(SceneComponentsTest, TypeCacheFindsRegisteredComponentsByPlainOrQualifiedName) {
    // The cache is static and shared by the whole process, so it is emptied to make the lookups
    // below start afresh.
    TypeCache::ResetForTests();
    for (const char* name : {"AutoDestroy", "engine::AutoDestroy", "Game.AutoDestroy"}) {
        TypeCache::Type type = TypeCache::GetType(name);
        ASSERT_TRUE(type) << name;
        // A found type is a factory. Making an object and casting it proves that the name leads to
        // the right class, not merely to some entry.
        EXPECT_NE(dynamic_cast<AutoDestroy*>(type().get()), nullptr) << name;
    }
    // A miss is not remembered: a type registered afterwards is found.
    EXPECT_FALSE(TypeCache::GetType("LateComponent"));
    engine::ComponentRegistry::Instance().Register<LateComponent>("LateComponent");
    EXPECT_TRUE(TypeCache::GetType("LateComponent"));
}

}  // namespace
