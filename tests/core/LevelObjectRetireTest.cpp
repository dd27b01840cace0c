/*
 * Covers how a level object leaves play: it drops out of the lists that hold it, gives its body
 * back to the world and parts from its scene object. A scene object from a TemplatePool entry is
 * returned for reuse, while one the actor has on its own is destroyed. Other tests swap a living
 * actor to a new scene object, follow its notice arrow, and send animation events through the
 * components that tie a scene object to its actor. Destruction completes at the end of a frame, so
 * scene objects are watched through engine::Ref and EndFrame comes before those checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelObjectFixture.h"
#include "core/AutoplayLevelObject.h"
#include "core/LevelObjectEventCaller.h"
#include "core/LevelObjectUnspawner.h"
#include "core/LinkedList.h"
#include "core/TemplatePool.h"
#include "engine/anim/AnimationEvents.h"
#include "physics/Body.h"

namespace {

using gromble::test::DynamicObject;
using gromble::test::LevelObjectFixture;

// Lends each test's pools a common root and link record by pointer. The pools are locals of the
// tests, so they are gone before these members are.
class LevelObjectRetireTest : public LevelObjectFixture {
protected:
    LevelObjectRetireTest() { poolRoot = engine::SceneObject::Create("Pools"); }

    std::unique_ptr<TemplatePool> MakePool(const std::string& templateName) {
        auto asset = engine::Resources::Load<engine::Template>("LevelObjects/Templates/" + templateName);
        return std::make_unique<TemplatePool>(templateName, asset, 0, -1, poolRoot, &poolLinks, 1);
    }

    engine::SceneObject* poolRoot = nullptr;
    TemplatePool::Links poolLinks;
};

TEST_F(LevelObjectRetireTest, UnspawnLeavesEveryListReleasesTheBodyAndReturnsThePooledSceneObject) {
    auto definition = LoadDef("Medal");
    auto pool = MakePool("Medal");
    TemplatePool::Entry entry = pool->GetObject();

    // Spawned as the spawner does it: the entry, Init, a link item, two lists that hold the actor.
    auto actor = std::make_unique<DynamicObject>();
    actor->Reset();
    // The entry and the actor share one scene object: the entry is attached here and its node is
    // passed to Init next.
    actor->SetTemplatePoolObject(entry);
    actor->Init(entry->GetSceneNode(), definition.get(), definition->minDisplay, definition->maxDisplay, {2, 0}, 0,
                {1, 1}, 0, nullptr);
    LinkManager<LevelObject*> links;
    // The item has to be in place before AddLink, as it keeps the record of list nodes that lets
    // the actor leave its lists without searching them.
    actor->SetLinkItem(LevelObject::LinkItem(&links));
    entry->SetLevelObject(actor.get());
    LinkedList<LevelObject*> dynamicList;
    LinkedList<LevelObject*> groundRun;
    actor->AddLink(dynamicList.AddLast(actor.get()).get());
    actor->AddLink(groundRun.AddFirst(actor.get()).get());
    std::vector<LevelObject*> pending;
    actor->SetMarkUnspawnCallback([&pending](LevelObject& marked) { pending.push_back(&marked); });

    // Marking is one-way and reports once.
    actor->MarkUnspawn();
    // The second call must not reach the callback, or the actor would stand in pending twice and
    // be retired twice.
    actor->MarkUnspawn();
    EXPECT_TRUE(actor->NeedUnspawn());
    EXPECT_EQ(pending, std::vector<LevelObject*>{actor.get()});

    // Both are fetched now because the actor's getters return null after Unspawn.
    physics::Body* body = actor->GetBody();
    engine::Ref<engine::SceneObject> node = actor->GetSceneNode();
    actor->Unspawn();

    EXPECT_EQ(dynamicList.Count(), 0);
    EXPECT_EQ(groundRun.Count(), 0);
    // The manager's list also holds a root marker for each item with links, so zero means the
    // marker went too.
    EXPECT_EQ(links.GetList().Count(), 0);
    EXPECT_EQ(actor->GetLinkItem().GetLinkCount(), 0);

    EXPECT_EQ(actor->GetBody(), nullptr);
    EXPECT_FALSE(host.World().Contains(body));
    // Asking the world for a body takes one from its pool, so getting the same pointer proves the
    // return. It has to follow the Contains check, because it puts the body back in use.
    EXPECT_EQ(host.World().GetBody(), body) << "the body went back to the world's pool";

    EXPECT_EQ(actor->GetSceneNode(), nullptr);
    EXPECT_EQ(actor->GetTransform(), nullptr);
    EXPECT_EQ(actor->GetTemplatePoolObject(), nullptr);
    EXPECT_TRUE(entry->IsIdle());
    EXPECT_FALSE(entry->GetLevelObject());
    // A destroy would only show after the frame ends; without this call the next check would pass
    // even for a doomed object.
    EndFrame();
    ASSERT_TRUE(node) << "a pooled scene object waits for its next use";
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(LevelObjectRetireTest, UnspawnDestroysAnOwnSceneObjectAndCopesWithOneAlreadyGone) {
    auto definition = LoadDef("BoxObstacle");
    // No scene object is passed, so the actor gets one of its own, with no pool entry to return it
    // to.
    auto own = Spawn(definition.get(), {0, 0});
    engine::Ref<engine::SceneObject> ownNode = own->GetSceneNode();
    own->Unspawn();
    EndFrame();
    EXPECT_FALSE(ownNode);

    // Destroyed outside the actor (an environment change): no return, no second destroy, still leaves its lists.
    auto pool = MakePool("BoxObstacle");
    TemplatePool::Entry entry = pool->GetObject();
    auto gone = Spawn(definition.get(), {0, 0}, 0, {1, 1}, 0, entry->GetSceneNode());
    gone->SetTemplatePoolObject(entry);
    LinkManager<LevelObject*> links;
    gone->SetLinkItem(LevelObject::LinkItem(&links));
    LinkedList<LevelObject*> list;
    gone->AddLink(list.AddLast(gone.get()).get());
    entry->GetSceneNode()->Destroy();
    // Lets the destruction complete first, so that Unspawn meets a scene object that no longer
    // exists.
    EndFrame();
    gone->Unspawn();
    EXPECT_EQ(list.Count(), 0);
    // The entry stays out of the idle ones, since its scene object is dead and could not serve a
    // next use.
    EXPECT_FALSE(entry->IsIdle());
    EXPECT_EQ(gone->GetBody(), nullptr);
    gone->Unspawn();  // a second retirement has nothing left to do
}

TEST_F(LevelObjectRetireTest, SwapHandsThePlacementToTheNewSceneObjectWhileTheOldOneStaysReadableThisFrame) {
    auto definition = LoadDef("Medal");
    auto pool = MakePool("Medal");
    TemplatePool::Entry entry = pool->GetObject();
    engine::SceneObject* environment = engine::SceneObject::Create("Environment");
    auto actor = Spawn(definition.get(), {3, 4}, 30.0f, {2, 2}, 0, entry->GetSceneNode());
    actor->SetTemplatePoolObject(entry);
    actor->SetParent(&environment->GetTransform());
    engine::Ref<engine::SceneObject> old = actor->GetSceneNode();
    // Neither this name nor "MedalNight" may end up on the new object, which is expected to be
    // called "Medal" after the swap.
    old->SetName("Medal(renamed by the pool)");

    // The environment change: the entry takes the new instance and destroys the old one, then the actor swaps.
    engine::SceneObject* next = engine::Template::Instantiate("LevelObjects/Templates/Medal");
    next->SetName("MedalNight");
    // Comes before the swap so that the entry already holds the new object and has dealt with the
    // old one; the actor then only moves its own references and placement.
    entry->ReplaceSceneNode(next);
    actor->SwapSceneNode(next);

    EXPECT_EQ(actor->GetSceneNode(), next);
    EXPECT_EQ(actor->GetTransform(), &next->GetTransform());
    EXPECT_EQ(next->Name(), "Medal");
    EXPECT_EQ(next->Parent(), environment);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(next->GetTransform().LocalPosition(), engine::Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(next->GetTransform().LocalRotation(), 30.0f);
    EXPECT_EQ(next->GetTransform().LocalScale(), engine::Vector3(2, 2, 1));
    EXPECT_EQ(actor->GetTemplatePoolObject(), entry);
    EXPECT_TRUE(old) << "the old object is gone only at the end of the frame";

    EndFrame();
    EXPECT_FALSE(old);
    EXPECT_EQ(entry->GetSceneNode(), next);
    // Writes the position once more, which shows that the actor now drives the new transform and
    // kept no pointer to the destroyed one.
    actor->SyncPosition(1.0f);
    EXPECT_EQ(next->GetTransform().LocalPosition(), engine::Vector3(3, 4, 0));

    // Without a pool entry the swap itself retires the old object.
    auto alone = Spawn(definition.get(), {0, 0});
    engine::Ref<engine::SceneObject> aloneOld = alone->GetSceneNode();
    engine::SceneObject* aloneNext = engine::Template::Instantiate("LevelObjects/Templates/Medal");
    alone->SwapSceneNode(aloneNext);
    EndFrame();
    EXPECT_FALSE(aloneOld);
    EXPECT_EQ(alone->GetSceneNode(), aloneNext);
}

TEST_F(LevelObjectRetireTest, NoticeArrowShowsWithinItsDistanceAndGoesWhenTheActorArrives) {
    host.SetScreenRight(10.0f);
    auto actor = Spawn(LoadDef("BoxObstacle").get(), {0, 2});

    // Left edge (offset -0.5) 40 beyond the screen's right edge, with an arrow that shows within 35.
    actor->SetPosition({50.5f, 2});
    actor->SpawnNoticeArrow("NoticeArrow", 35.0f);
    // A repeated request while an arrow exists makes no second one, as the count of 1 shows.
    actor->SpawnNoticeArrow("NoticeArrow", 35.0f);
    EXPECT_EQ(host.ArrowsMade(), 1);
    ASSERT_NE(actor->GetArrow(), nullptr);
    engine::Ref<engine::SceneObject> arrowNode = actor->GetArrow()->GetSceneNode();
    actor->PostUpdate();
    EXPECT_FALSE(arrowNode->ActiveSelf());
    // The hidden arrow is still moved: the body's centre lies 0.5 above the actor's y of 2, giving
    // 2.5.
    EXPECT_FLOAT_EQ(arrowNode->GetTransform().Position().y, 2.5f) << "at the height of the body's centre";

    // The left edge is now at 40, which is 30 beyond the screen's right edge at 10 and within the
    // arrow's 35, so it shows.
    actor->SetPosition({40.5f, 3});
    actor->PostUpdate();
    EXPECT_TRUE(arrowNode->ActiveSelf());
    EXPECT_FLOAT_EQ(arrowNode->GetTransform().Position().y, 3.5f);

    // The left edge at 9 has passed the screen's edge at 10: the actor lets go of the arrow at
    // once, and the arrow's scene object follows at the end of the frame.
    actor->SetPosition({9.5f, 3});
    actor->PostUpdate();
    EXPECT_EQ(actor->GetArrow(), nullptr);
    EndFrame();
    EXPECT_FALSE(arrowNode);
}

// A kind that answers its animation events.
class EventfulObject : public DynamicObject {
public:
    // Records the name so that the test can tell which events arrived, and how often.
    bool CallEvent(const std::string& eventName) override {
        events.push_back(eventName);
        return true;
    }
    std::vector<std::string> events;
};

TEST_F(LevelObjectRetireTest, AnimationEventsReachTheBoundActorOrEndAnUnboundSceneObject) {
    auto definition = LoadDef("Medal");
    auto actor = Spawn<EventfulObject>(definition.get(), {0, 0});
    engine::SceneObject* node = actor->GetSceneNode();
    auto* caller = node->GetComponent<LevelObjectEventCaller>();
    ASSERT_NE(caller, nullptr) << "the medal template carries the forwarder";

    engine::AnimationEvent event;
    event.functionName = "CallEvent";
    event.stringParameter = "Shine";
    // Spawn does not bind this forwarder, so the first dispatch finds no actor; the same event
    // gets through after SetLevelObject.
    engine::AnimationEvents::Dispatch(*caller, event);
    EXPECT_TRUE(actor->events.empty()) << "an unbound forwarder does nothing";
    caller->SetLevelObject(actor.get());
    engine::AnimationEvents::Dispatch(*caller, event);
    EXPECT_EQ(actor->events, std::vector<std::string>{"Shine"});

    // An autoplay actor binds its scene object's unspawner; the clip's end marks it.
    engine::SceneObject* puff = engine::SceneObject::Create("Puff");
    // Added before the actor is spawned on this scene object, so that the actor finds it there and
    // binds itself.
    auto* unspawner = puff->AddComponent<LevelObjectUnspawner>();
    auto autoplay = Spawn<AutoplayLevelObject>(nullptr, {0, 0}, 0, {1, 1}, 0, puff);
    EXPECT_EQ(unspawner->GetLevelObject(), autoplay.get());
    int marks = 0;
    autoplay->SetMarkUnspawnCallback([&marks](LevelObject&) { ++marks; });
    engine::AnimationEvent end;
    end.functionName = "Unspawn";
    // While bound, the event only marks the actor through its callback; the scene object stays
    // until somebody retires the actor.
    EXPECT_EQ(engine::AnimationEvents::Dispatch(*unspawner, end), 1);
    EXPECT_EQ(marks, 1);
    EXPECT_FALSE(puff->IsBeingDestroyed());

    // A new life unbinds it first, so the next clip end destroys the object the record no longer owns.
    engine::Ref<engine::SceneObject> puffRef = puff;
    autoplay->Reset();
    EXPECT_EQ(unspawner->GetLevelObject(), nullptr);
    engine::AnimationEvents::Dispatch(*unspawner, end);
    EndFrame();
    EXPECT_FALSE(puffRef);
    // Still one: the dispatch after Reset went to the scene object and not to the former actor.
    EXPECT_EQ(marks, 1);
}

}  // namespace
