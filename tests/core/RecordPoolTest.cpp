#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/LevelObjectPool.h"
#include "core/ObjectPool.h"

namespace {

struct PendingSpawn {
    int id = 0;
};

// Stands in for the level-object base: names itself as the record type its kinds are pooled as.
struct Record {
    using PoolBase = Record;
    virtual ~Record() = default;
    virtual void Reset() {
        ++resets;
        isStatic = true;
    }
    int resets = 0;
    bool isStatic = false;
};

struct DynamicRecord : Record {
    void Reset() override {
        Record::Reset();
        isStatic = false;
    }
};

TEST(ObjectPool, HandsOutTheMostRecentlyReturnedRecordFirstAndCleansNothing) {
    ObjectPool<PendingSpawn> pool;
    auto a = pool.GetObject();
    auto b = pool.GetObject();
    a->id = 1;
    b->id = 2;
    PendingSpawn* first = a.get();
    PendingSpawn* second = b.get();
    pool.ReturnObject(std::move(a));
    pool.ReturnObject(std::move(b));
    EXPECT_EQ(pool.GetNumAvailable(), 2);

    auto c = pool.GetObject();
    auto d = pool.GetObject();
    EXPECT_EQ(c.get(), second);
    EXPECT_EQ(c->id, 2);  // returned as it was
    EXPECT_EQ(d.get(), first);
    EXPECT_NE(pool.GetObject().get(), nullptr);  // empty again: a new record
}

TEST(LevelObjectPool, EverySpawnGetsANewResetRecordOfTheKind) {
    // One pool per kind side by side, all handing out the common base.
    std::array<std::unique_ptr<ObjectPool<Record>>, 2> pools{
        std::make_unique<LevelObjectPool<Record>>(), std::make_unique<LevelObjectPool<DynamicRecord>>()};

    auto plain = pools[0]->GetObject();
    auto dynamic = pools[1]->GetObject();
    auto another = pools[1]->GetObject();
    EXPECT_EQ(plain->resets, 1);
    EXPECT_TRUE(plain->isStatic);
    EXPECT_EQ(dynamic->resets, 1);
    EXPECT_FALSE(dynamic->isStatic);  // the kind's own Reset ran
    EXPECT_NE(dynamic.get(), another.get());
    EXPECT_NE(dynamic_cast<DynamicRecord*>(dynamic.get()), nullptr);

    pools[1]->CleanObject(*dynamic);
    EXPECT_EQ(dynamic->resets, 2);
}

}  // namespace
