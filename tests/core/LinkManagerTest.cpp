#include <gtest/gtest.h>

#include <vector>

#include "core/LinkManagerItem.h"

namespace {

struct Actor {
    int id = 0;
};

using Manager = LinkManager<Actor*>;
using Item = LinkManagerItem<Actor*>;

std::vector<int> Ids(const LinkedList<Actor*>& list) {
    std::vector<int> ids;
    for (auto* n = list.First(); n != nullptr; n = n->Next()) ids.push_back(n->value->id);
    return ids;
}

// Shape of the manager's list: 0 for a root marker, otherwise the id of the recorded node's actor.
std::vector<int> Segments(const Manager& manager) {
    std::vector<int> shape;
    for (auto* w = manager.GetList().First(); w != nullptr; w = w->Next())
        shape.push_back(Manager::IsRootMarker(*w) ? 0 : w->value->value->id);
    return shape;
}

struct LinkFixture : ::testing::Test {
    Actor a{1}, b{2}, c{3};
    LinkedList<Actor*> statics, dynamics;
    Manager manager;
    Item itemA{&manager}, itemB{&manager}, itemC{&manager};

    void SetUp() override {
        // Each actor sits in both lists and records both nodes.
        for (auto [actor, item] : {std::pair{&a, &itemA}, {&b, &itemB}, {&c, &itemC}}) {
            item->AddLink(statics.AddLast(actor).get());
            item->AddLink(dynamics.AddLast(actor).get());
        }
    }
};

TEST_F(LinkFixture, ClearingAnItemLeavesEveryListAtOnceAndSparesItsNeighbours) {
    ASSERT_EQ(Segments(manager), (std::vector<int>{0, 1, 1, 0, 2, 2, 0, 3, 3}));

    itemB.ClearLinks();

    EXPECT_EQ(Ids(statics), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ids(dynamics), (std::vector<int>{1, 3}));
    EXPECT_EQ(Segments(manager), (std::vector<int>{0, 1, 1, 0, 3, 3}));
    EXPECT_EQ(itemB.GetLinkCount(), 0);
    EXPECT_EQ(itemA.GetLinkCount(), 2);

    itemB.ClearLinks();  // nothing left to clear
    EXPECT_EQ(Segments(manager), (std::vector<int>{0, 1, 1, 0, 3, 3}));

    // The outer items still leave cleanly: the neighbours' segments were not cut.
    itemA.ClearLinks();
    itemC.ClearLinks();
    EXPECT_EQ(statics.Count(), 0);
    EXPECT_EQ(dynamics.Count(), 0);
    EXPECT_EQ(manager.GetList().Count(), 0);
}

TEST_F(LinkFixture, RemovingTheLastLinkDropsTheRootAndTheNextLinkMakesANewOne) {
    Item& item = itemA;
    item.RemoveLink(dynamics.First());
    EXPECT_EQ(Ids(dynamics), (std::vector<int>{2, 3}));
    EXPECT_EQ(item.GetLinkCount(), 1);

    item.RemoveLink(dynamics.First());  // b's node: not in a's segment
    EXPECT_EQ(dynamics.Count(), 2);

    item.RemoveLink(statics.First());
    EXPECT_EQ(item.GetLinkCount(), 0);
    EXPECT_EQ(Segments(manager), (std::vector<int>{0, 2, 2, 0, 3, 3}));

    item.AddLink(statics.AddFirst(&a).get());
    EXPECT_EQ(Segments(manager), (std::vector<int>{0, 2, 2, 0, 3, 3, 0, 1}));
    EXPECT_EQ(item.GetLinkCount(), 1);
}

TEST_F(LinkFixture, ResetForgetsLinksWithoutTouchingAnyListAndDetachedNodesAreRefused) {
    itemC.Reset(&manager);
    EXPECT_EQ(itemC.GetLinkCount(), 0);
    EXPECT_EQ(statics.Count(), 3);
    itemC.ClearLinks();
    EXPECT_EQ(statics.Count(), 3);

    auto loose = statics.AddLast(&c);
    statics.Remove(loose.get());
    EXPECT_FALSE(itemC.AddLink(loose.get()));
    EXPECT_EQ(itemC.GetLinkCount(), 0);
}

TEST(LinkManagerItem, AListThatGoesAwayFirstLeavesTheItemSafeToClear) {
    Manager manager;
    Item item{&manager};
    Actor a{1};
    LinkedList<Actor*> kept;
    {
        LinkedList<Actor*> transient;
        item.AddLink(kept.AddLast(&a).get());
        item.AddLink(transient.AddLast(&a).get());
    }
    // The transient list's node is now detached and ends the segment early; clearing must not touch freed memory.
    item.ClearLinks();
    EXPECT_EQ(item.GetLinkCount(), 0);
}

}  // namespace
