/*
 * These tests drive a pool of template instances through its whole cycle: filled by its first
 * user, handing out entries, taking them back, and cleared when the last user leaves. Most cases
 * build a small pool under the fixture's root, take entries and return them, then run a frame so
 * that pending destruction shows. The later ones add the effect's own kill timer, which must end
 * only the use that set it. References to scene nodes serve as probes, turning false once their
 * node is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "core/TemplatePool.h"
#include "core/TemplatePoolObjectController.h"
#include "engine/scene/SceneObject.h"

namespace {

using gromble::test::CoreFixture;
using Entry = TemplatePool::Entry;

class TemplatePoolTest : public CoreFixture {
protected:
    TemplatePoolTest() { root = engine::SceneObject::Create("Pools"); }

    // A maxSize of -1 sets no limit. With users at 1 the pool counts as in use from the start, so
    // a test need not call IncreaseActiveRefCount first.
    std::unique_ptr<TemplatePool> MakePool(int initialSize, int maxSize, int users) {
        return std::make_unique<TemplatePool>("Spark", OneObject("SparkTemplate"), initialSize, maxSize, root,
                                              &links, users);
    }

    // Destruction takes effect at the end of the frame.
    void EndFrame() { harness.RunFrames(1); }

    engine::SceneObject* root = nullptr;
    TemplatePool::Links links;
};

TEST_F(TemplatePoolTest, WarmUpHappensForTheFirstUserAndOnlyOnce) {
    // With no user yet, the warm-up size of 3 stays a promise and nothing is built.
    auto pool = MakePool(3, -1, 0);
    EXPECT_EQ(pool->GetAvailableObjects(), 0);
    EXPECT_EQ(root->ChildCount(), 0u);

    pool->IncreaseActiveRefCount();
    EXPECT_EQ(pool->GetAvailableObjects(), 3);
    EXPECT_EQ(pool->GetNumCreated(), 3);
    ASSERT_EQ(root->ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->Child(i)->Name(), "Spark");
        EXPECT_FALSE(root->Child(i)->ActiveSelf());
    }

    // A second user finds the pool already filled, so the count stays at 3 and not 6.
    pool->IncreaseActiveRefCount();
    EXPECT_EQ(pool->GetNumCreated(), 3);

    // The last user leaves: idle instances go, and a returned one too.
    Entry out = pool->GetObject();
    engine::Ref<engine::SceneObject> outNode = out->GetSceneNode();
    // Two users were added, so only the second decrease brings the count to zero and clears the
    // idle instances.
    pool->DecreaseActiveRefCount();
    pool->DecreaseActiveRefCount();
    EXPECT_EQ(pool->GetAvailableObjects(), 0);
    out->Return();
    EndFrame();
    EXPECT_FALSE(outNode);
    EXPECT_EQ(root->ChildCount(), 0u);

    // A pool that already made its warm-up size is not filled again; it makes instances on demand.
    pool->IncreaseActiveRefCount();
    EXPECT_EQ(pool->GetAvailableObjects(), 0);
    Entry later = pool->GetObject();
    // Three from the warm-up and one on demand give 4: the counter keeps running and does not drop
    // when instances are destroyed.
    EXPECT_EQ(pool->GetNumCreated(), 4);
    EXPECT_TRUE(later->GetSceneNode()->ActiveSelf());
}

TEST_F(TemplatePoolTest, IdleEntriesComeOutOldestFirstAndFreshOnesStayActive) {
    auto pool = MakePool(0, -1, 1);
    Entry fresh = pool->GetObject();
    ASSERT_NE(fresh->GetSceneNode(), nullptr);
    EXPECT_TRUE(fresh->GetSceneNode()->ActiveSelf());
    EXPECT_EQ(fresh->GetSceneNode()->Parent(), root);
    EXPECT_EQ(pool->GetAvailableObjects(), 0);

    // The first entry is still out, so this one has to be a new instance.
    Entry second = pool->GetObject();
    fresh->Return();
    second->Return();
    // The entry returned first comes out first, so idle entries form a queue and not a stack.
    EXPECT_EQ(pool->GetObject(), fresh);
    EXPECT_EQ(pool->GetObject(), second);
    EXPECT_TRUE(fresh->GetSceneNode()->ActiveSelf());
}

// Destruction takes effect at the end of the frame: an instance on its way out must not reach a new user, who
// would see it vanish.
TEST_F(TemplatePoolTest, AnInstanceOnItsWayOutIsNeverHandedOutAgain) {
    struct Case {
        const char* name;
        bool destroyedBeforeReturn;  // otherwise destroyed while it waits idle
    };
    for (const Case c : {Case{"destroyed, then returned", true}, Case{"destroyed while idle", false}}) {
        SCOPED_TRACE(c.name);
        auto pool = MakePool(0, -1, 1);
        Entry first = pool->GetObject();
        // The reference outlives the node safely for the test: it can still be asked after the
        // frame, when a plain pointer would dangle.
        engine::Ref<engine::SceneObject> doomed = first->GetSceneNode();
        if (c.destroyedBeforeReturn) doomed->Destroy();
        first->Return();
        if (!c.destroyedBeforeReturn) doomed->Destroy();

        // No frame has passed since Destroy, so the doomed node still exists here and the pool has
        // to recognise it as unusable by itself.
        Entry next = pool->GetObject();
        engine::Ref<engine::SceneObject> handedOut = next->GetSceneNode();
        EXPECT_NE(handedOut.Get(), doomed.Get());
        EndFrame();
        EXPECT_FALSE(doomed);
        EXPECT_TRUE(handedOut) << "the instance handed out survives the frame";
        // The doomed instance must not linger in the count of idle ones either.
        EXPECT_EQ(pool->GetAvailableObjects(), 0);
    }
}

TEST_F(TemplatePoolTest, MaximumSizeDecidesWhatIsKept) {
    struct Case {
        int maxSize;
        int keptIdle;
    };
    // Three entries come back in each case. A limit of 2 keeps two and destroys the third, while
    // -1 keeps all three.
    for (const Case c : {Case{2, 2}, Case{-1, 3}}) {
        auto pool = MakePool(0, c.maxSize, 1);
        std::vector<Entry> out{pool->GetObject(), pool->GetObject(), pool->GetObject()};
        engine::Ref<engine::SceneObject> third = out[2]->GetSceneNode();
        for (auto& entry : out) entry->Return();
        EndFrame();
        EXPECT_EQ(pool->GetAvailableObjects(), c.keptIdle) << c.maxSize;
        // The third entry is the last one returned, so it is the one that finds the pool full when
        // the limit is 2.
        EXPECT_EQ(static_cast<bool>(third), c.keptIdle == 3) << c.maxSize;
    }
}

TEST_F(TemplatePoolTest, ReturnRunsTheResetActionUnderTheRoot) {
    auto pool = MakePool(0, -1, 1);
    std::vector<std::string> reset;
    pool->SetResetAction([&](engine::SceneObject& node) {
        reset.push_back(node.Name());
        node.GetTransform().SetLocalScale({1, 1, 1});
    });
    Entry entry = pool->GetObject();
    engine::SceneObject* node = entry->GetSceneNode();
    // Moves the instance under another parent and scales it, as a user that attaches an effect to
    // something would. Return has to undo the first, the reset action the second.
    auto* elsewhere = engine::SceneObject::Create("Hero");
    node->SetParent(elsewhere);
    node->GetTransform().SetLocalScale({3, 3, 1});

    entry->Return();
    EXPECT_EQ(reset, std::vector<std::string>{"Spark"});
    EXPECT_EQ(node->Parent(), root);
    EXPECT_FLOAT_EQ(node->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(node->ActiveSelf());

    entry->Return();  // a second return of the same entry must not queue it twice
    EXPECT_EQ(pool->GetAvailableObjects(), 1);
    EXPECT_EQ(reset.size(), 1u);
}

TEST_F(TemplatePoolTest, ReplacingTheTemplateRebuildsOnlyIdleEntries) {
    auto pool = MakePool(2, -1, 1);
    Entry inUse = pool->GetObject();
    // Warm-up made two children and the older one was handed out, so the child at index 1 is the
    // idle one.
    engine::Ref<engine::SceneObject> oldIdle = root->Child(1);
    pool->ReplaceTemplate(OneObject("Night"));
    EndFrame();
    EXPECT_FALSE(oldIdle);
    // Rebuilding the idle entry does not count as a new creation, so the number stays at the 2 of
    // the warm-up.
    EXPECT_EQ(pool->GetNumCreated(), 2);

    Entry rebuilt = pool->GetObject();
    EXPECT_NE(rebuilt->GetSceneNode(), nullptr);
    // Instances are named after the pool, so one made from the "Night" template is still called
    // "Spark".
    EXPECT_EQ(rebuilt->GetSceneNode()->Name(), "Spark");
    EXPECT_TRUE(rebuilt->GetSceneNode()->ActiveSelf());
    engine::Ref<engine::SceneObject> kept = inUse->GetSceneNode();
    inUse->Return();
    EndFrame();
    EXPECT_TRUE(kept);  // the old instance came back and stays
}

// The pooled effect's own timer: auto-kill after 1 s, killed early at 0.2 s, taken again at 0.5 s.
TEST_F(TemplatePoolTest, AnEarlyKillCancelsTheEffectsTimer) {
    auto pool = std::make_unique<TemplatePool>(
        "Blast", OneObject("BlastTemplate", {{{"type", "TemplatePoolObjectController"}, {"autoKillTime", 1.0}}}), 1,
        -1, root, &links, 1);

    Entry first = pool->GetObject();
    auto* controller = first->GetSceneNode()->GetComponent<TemplatePoolObjectController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->autoKillTime, 1.0f);
    // Ties the controller to its entry for this use. Kill then returns that entry to the pool
    // instead of destroying the node.
    controller->SetPoolObject(first);

    harness.RunFor(0.2f);
    controller->Kill();
    EXPECT_TRUE(first->IsIdle());

    harness.RunFor(0.3f);
    Entry again = pool->GetObject();
    ASSERT_EQ(again, first);  // the same instance, now another use
    // The second use begins at 0.5 s, so its own timer is due at 1.5 s, while the cancelled one
    // was due at 1.0 s.
    controller->SetPoolObject(again);

    harness.RunFor(0.6f);  // 1.1 s: the first timer would have fired by now
    EXPECT_FALSE(again->IsIdle());
    ASSERT_NE(again->GetSceneNode(), nullptr);
    EXPECT_TRUE(again->GetSceneNode()->ActiveSelf());

    harness.RunFor(0.5f);  // 1.6 s: this use's own timer has run out
    EXPECT_TRUE(again->IsIdle());
    EXPECT_EQ(pool->GetAvailableObjects(), 1);
}

TEST_F(TemplatePoolTest, AStaleTimerNeitherDestroysAnIdleEffectNorEndsAnotherUse) {
    auto pool = std::make_unique<TemplatePool>(
        "Blast", OneObject("BlastTemplate", {{{"type", "TemplatePoolObjectController"}, {"autoKillTime", 1.0}}}), 1,
        -1, root, &links, 1);
    Entry entry = pool->GetObject();
    engine::Ref<engine::SceneObject> node = entry->GetSceneNode();
    node->GetComponent<TemplatePoolObjectController>()->SetPoolObject(entry);

    // Returned behind the controller's back, then taken by a user that sets no timer of its own.
    harness.RunFor(0.2f);
    entry->Return();
    // The time is now 1.2 s, past the 1.0 s at which the first timer was due. It came due while
    // the entry lay idle, and the node must survive that.
    harness.RunFor(1.0f);
    ASSERT_TRUE(node);
    EXPECT_TRUE(entry->IsIdle());

    Entry reused = pool->GetObject();
    reused->GetSceneNode()->GetComponent<TemplatePoolObjectController>()->SetPoolObject(reused);
    // This use ends at once, at 1.2 s, leaving a timer that would have been due at 2.2 s.
    reused->GetSceneNode()->GetComponent<TemplatePoolObjectController>()->Kill();
    Entry plain = pool->GetObject();
    // Runs on to 2.4 s, past that moment, so a leftover timer would have returned the entry under
    // its present user.
    harness.RunFor(1.2f);
    EXPECT_FALSE(plain->IsIdle());
    EXPECT_TRUE(node);
}

TEST_F(TemplatePoolTest, KillWithoutAnEntryDestroysTheEffect) {
    // Made straight from the template, so no pool entry is ever set on the controller and Kill has
    // nothing to return the effect to.
    auto* loose = OneObject("Loose", {{{"type", "TemplatePoolObjectController"}}})->Instantiate();
    engine::Ref<engine::SceneObject> ref = loose;
    loose->GetComponent<TemplatePoolObjectController>()->Kill();
    EndFrame();
    EXPECT_FALSE(ref);
}

}  // namespace
