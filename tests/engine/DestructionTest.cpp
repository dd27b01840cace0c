/*
 * Checks that destroying objects and components waits for the end of the frame, and that handles
 * to them read empty afterwards. Each test builds a scene in its own headless harness and steps it
 * by whole frames. What is left is then read through Ref handles, lookups by name or a shared list
 * of callback names. A raw pointer to something destroyed must not be followed after that frame,
 * so its end is checked through a Ref.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/HeadlessHarness.h"
#include "TraceBehaviour.h"
#include "engine/scene/Engine.h"

using namespace engine;
using gromble::test::HeadlessHarness;
using gromble::test::TraceBehaviour;
using ::testing::ElementsAre;

TEST(Destruction, TakesEffectAtTheEndOfTheFrameAndHandlesReadEmptyAfter) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root);
    auto* behaviour = child->AddComponent<TraceBehaviour>(trace);
    Ref<SceneObject> rootRef = root;
    Ref<SceneObject> childRef = child;
    Ref<TraceBehaviour> behaviourRef = behaviour;
    harness.RunFrames(1);
    // Drops the callbacks of the start-up frame, so that the exact list compared below holds only
    // the frame of the destruction.
    trace.clear();

    bool readableInUpdate = false;
    auto* killer = SceneObject::Create("Killer")->AddComponent<TraceBehaviour>(trace);
    harness.RunFrames(1);  // the killer starts
    trace.clear();
    killer->onUpdate = [&](TraceBehaviour&) {
        // The hook runs again in the last frame of this test, when the root is gone; the empty
        // handle stops it there.
        if (!rootRef) return;
        rootRef->Destroy();
        rootRef->Destroy();  // a second call does nothing
        // Destroying the root takes the child and its behaviour along, yet for the rest of this
        // frame all three handles and the lookup by path must still work.
        readableInUpdate = rootRef && childRef && behaviourRef && SceneObject::Find("Root/Child") == child &&
                           childRef->Name() == "Child";
    };
    harness.RunFrames(1);

    EXPECT_TRUE(readableInUpdate);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(behaviourRef.Get(), nullptr);
    EXPECT_EQ(SceneObject::Find("Root"), nullptr);
    // The child updated before the killer (creation order); its callbacks come once, at the end of the frame,
    // and nothing else of it runs after the call.
    EXPECT_THAT(trace, ElementsAre("Child:Update", "Killer:Update", "Killer:LateUpdate", "Killer:OnPostRender", "Child:OnDisable",
                                   "Child:OnDestroy"));
    harness.RunFrames(1);
    // Only the killer's behaviour is left: the root had none of its own, and the child's went with
    // it.
    EXPECT_EQ(Engine::Instance().BehaviourCount(), 1u);
}

TEST(Destruction, AComponentGoesAloneAndItsObjectStays) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneObject* object = SceneObject::Create("O");
    auto* first = object->AddComponent<TraceBehaviour>(trace);
    auto* second = object->AddComponent<TraceBehaviour>(trace);
    Ref<TraceBehaviour> firstRef = first;
    harness.RunFrames(1);
    first->Destroy();
    // With two components of one type the lookup gives the first one added, so it moves on to the
    // second only once the first is really gone.
    EXPECT_EQ(object->GetComponent<TraceBehaviour>(), first) << "still there until the end of the frame";
    harness.RunFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(object->GetComponent<TraceBehaviour>(), second);
    EXPECT_EQ(object->Components().size(), 1u);
}

TEST(Destruction, RetiredObjectsReadEmptyThroughOldHandlesOnly) {
    HeadlessHarness harness;
    SceneObject* object = SceneObject::Create("Pooled");
    Ref<SceneObject> oldUse = object;
    // Cuts off the handles given out so far while the object itself lives on, as a pool needs when
    // it hands the object to a new user.
    object->InvalidateRefs();
    Ref<SceneObject> newUse = object;
    EXPECT_FALSE(oldUse);
    EXPECT_EQ(newUse.Get(), object);
    // Both handles were made from the same pointer, but they differ in generation, so they must
    // not compare equal.
    EXPECT_FALSE(oldUse == newUse);

    // The slot of a destroyed object is reused by the next one; handles to the old one stay empty.
    const auto slot = object->HandleSlot();
    object->Destroy();
    harness.RunFrames(1);
    SceneObject* successor = SceneObject::Create("Next");
    EXPECT_EQ(successor->HandleSlot(), slot);
    // This handle was valid until the destruction; it must not start to read the successor that
    // now sits in its slot.
    EXPECT_FALSE(newUse);
    EXPECT_EQ(Ref<SceneObject>(successor).Get(), successor);
}

TEST(Destruction, ObjectMadeInOnDestroyOutlivesTheFrame) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    struct Spawner : Behaviour {
        // Adds to the scene while the engine is in the middle of destroying, so the new object
        // must not be swept away with the old one.
        void OnDestroy() override { SceneObject::Create("Debris"); }
    };
    SceneObject* o = SceneObject::Create("Crate");
    o->AddComponent<Spawner>();
    // No frame has run yet; OnDestroy must still be called, or there would be no debris to find.
    o->Destroy();
    harness.RunFrames(1);
    EXPECT_EQ(SceneObject::Find("Crate"), nullptr);
    EXPECT_NE(SceneObject::Find("Debris"), nullptr);
}

TEST(Destruction, HandlesStillReadTheirObjectsAfterTheHandleTableGrows) {
    HeadlessHarness harness;
    SceneObject* first = SceneObject::Create("First");
    Ref<SceneObject> firstRef = first;
    // Enough new objects that the table moves to bigger storage several times over.
    SceneObject* crowd = SceneObject::Create("Crowd");
    std::vector<Ref<SceneObject>> refs;
    // All 5000 share one parent, so a single Destroy below empties every one of these handles.
    for (int i = 0; i < 5000; ++i) refs.emplace_back(SceneObject::Create("Member", crowd));
    EXPECT_EQ(firstRef.Get(), first);
    EXPECT_EQ(refs.front()->Parent(), crowd);
    EXPECT_EQ(refs.back()->Parent(), crowd);
    EXPECT_FALSE(Ref<SceneObject>());
    // The slot lies a million past the last one made, so it must give null and not read beyond the
    // table.
    EXPECT_EQ(Object::Resolve(refs.back().Slot() + 1000000, refs.back().Generation()), nullptr);

    crowd->Destroy();
    harness.RunFrames(1);
    EXPECT_FALSE(refs.front());
    EXPECT_FALSE(refs.back());
    EXPECT_EQ(firstRef.Get(), first);
}
