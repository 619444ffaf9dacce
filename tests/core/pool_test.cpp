// The entity pool: growth, first-fit reuse, and what passes do when callbacks
// add, remove and destroy entities while they run.
#include "core/pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Two kinds of entity, as a layer above would name them.
constexpr EntityTag TAG_A = 1, TAG_B = 2;

// Records what the pool does as a list of events and compares whole sequences, so a missing, extra
// or misplaced callback fails the test. Probes append their name on update, draw and destroy, and
// an optional hook lets them change the pool in the middle of a pass. PoolTest puts a fresh pool
// in engine.pool, which the entity functions work on, and frame() runs one update pass followed by
// one draw pass.
std::vector<std::string> events;

struct Probe {
    std::string name;
    // Plain function pointer, so the lambdas given to it cannot capture; tests share state with
    // them through static variables.
    void (*on_update)(Probe*) = nullptr;
};

void probe_update(void* object)
{
    Probe* probe = (Probe*)object;
    // The event is recorded before the hook runs, because the hook may delete this very probe.
    events.push_back("update " + probe->name);
    if (probe->on_update) probe->on_update(probe);
}

void probe_draw(void* object) { events.push_back("draw " + ((Probe*)object)->name); }

void probe_destroy(void* object)
{
    Probe* probe = (Probe*)object;
    events.push_back("destroy " + probe->name);
    // The pool finds an entity by its object's address, so the probe leaves the pool before its
    // memory is freed; otherwise the slot would keep a dangling pointer.
    entity_remove(probe);
    delete probe;
}

Probe* add_probe(const std::string& name, void (*on_update)(Probe*) = nullptr, EntityTag tag = TAG_A)
{
    Probe* probe = new Probe{name, on_update};
    entity_add(probe, tag, probe_update, probe_draw, probe_destroy);
    return probe;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        engine.pool = pool_new();
    }
    void TearDown() override
    {
        pool_free(engine.pool);
        // The test of a missing pool requires this pointer to be null after the fixture tests.
        engine.pool = nullptr;
    }
    static void frame()
    {
        pool_update(engine.pool);
        pool_draw(engine.pool);
    }
};

TEST_F(PoolTest, GrowsByChunksWhenFullAtAddOrAtTheEndOfAnUpdatePass)
{
    EXPECT_EQ(engine.pool->capacity, POOL_CHUNK);
    EXPECT_EQ(engine.pool->count, 0u);
    // Only the addresses matter here: with null callbacks the pool has nothing to call on these
    // objects.
    static int objects[2 * POOL_CHUNK];
    for (uint32_t i = 0; i < POOL_CHUNK; i++) entity_add(&objects[i], TAG_A, nullptr, nullptr, nullptr);
    EXPECT_EQ(engine.pool->count, engine.pool->capacity);

    pool_update(engine.pool);
    EXPECT_EQ(engine.pool->capacity, 2 * POOL_CHUNK) << "an update pass that ends full grows the pool";

    for (uint32_t i = POOL_CHUNK; i < 2 * POOL_CHUNK; i++)
        entity_add(&objects[i], TAG_A, nullptr, nullptr, nullptr);
    // This is the address of objects[1]. Duplicates are not merged, so the entity takes one more
    // slot and pushes the full pool to a third chunk.
    entity_add(&objects[0] + 1, TAG_A, nullptr, nullptr, nullptr);  // already there: a second slot
    EXPECT_EQ(engine.pool->capacity, 3 * POOL_CHUNK) << "an add into a full pool grows it";
    EXPECT_EQ(entity_total(), 2 * POOL_CHUNK + 1);
}

TEST_F(PoolTest, AddIntoAFullPoolGrowsFirstAndThenReusesTheLowestFreeSlot)
{
    static int objects[POOL_CHUNK + 1];
    for (uint32_t i = 0; i < POOL_CHUNK; i++) entity_add(&objects[i], TAG_A, nullptr, nullptr, nullptr);
    // The count includes freed slots, so the pool still passes for full and the next add grows it.
    // The new entity then goes into slot 3, the lowest free one, and the count stays at
    // POOL_CHUNK.
    entity_remove(&objects[7]);
    entity_remove(&objects[3]);
    Entity* slot = entity_add(&objects[POOL_CHUNK], TAG_B, nullptr, nullptr, nullptr);
    EXPECT_EQ(engine.pool->capacity, 2 * POOL_CHUNK);
    EXPECT_EQ(slot, &engine.pool->slots[3]);
    EXPECT_EQ(engine.pool->count, POOL_CHUNK);
}

TEST_F(PoolTest, ARemovedSlotIsReusedInPlaceInTheOrder)
{
    add_probe("a");
    Probe* b = add_probe("b");
    add_probe("c");
    frame();
    probe_destroy(b);
    // The new entity takes slot 1, left by "b", and therefore runs between "a" and "c" instead of
    // last.
    add_probe("d");
    events.clear();
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "update d", "update c", "draw a", "draw d", "draw c"}));
}

TEST_F(PoolTest, AnEntityIsDrawnOnlyOnceAnUpdatePassHasStartedIt)
{
    add_probe("a");
    // A draw pass alone does not start an entity; the update pass in frame() has to come first.
    pool_draw(engine.pool);
    EXPECT_TRUE(events.empty()) << "not started: not drawn";
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "draw a"}));
}

TEST_F(PoolTest, QueriesSeeOnlyLiveEntities)
{
    PtrList* none = entity_list(TAG_B);
    ASSERT_NE(none, nullptr);
    // No match gives an empty list that must still be freed, unlike a missing pool, which gives
    // null.
    EXPECT_EQ(none->count, 0u);
    EXPECT_EQ(none->items, nullptr);
    ptrlist_free(none);
    EXPECT_EQ(entity_find(TAG_B), nullptr);

    Probe* h1 = add_probe("h1", nullptr, TAG_B);
    Probe* t = add_probe("t");
    Probe* h2 = add_probe("h2", nullptr, TAG_B);
    PtrList* hearts = entity_list(TAG_B);
    ASSERT_EQ(hearts->count, 2u);
    EXPECT_EQ(hearts->items[0], h1);
    EXPECT_EQ(hearts->items[1], h2);
    ptrlist_free(hearts);
    EXPECT_EQ(entity_find(TAG_B), h1);
    EXPECT_EQ(entity_count(TAG_B), 2u);
    EXPECT_TRUE(entity_exists(t));

    probe_destroy(h1);
    EXPECT_EQ(entity_find(TAG_B), h2);
    EXPECT_EQ(entity_count(TAG_B), 1u);
    // The probe is already deleted; its address is only compared and no longer matches a slot.
    entity_remove(h1);  // twice, and
    static int stranger;
    entity_remove(&stranger);  // never added: nothing changes
    EXPECT_EQ(entity_count(TAG_B), 1u);
    // Three slots have been used, and the one freed by h1 still counts. The count by tag sees only
    // live entities.
    EXPECT_EQ(entity_total(), 3u);

    entity_destroy_all();
    EXPECT_EQ(entity_count(TAG_B), 0u);
    EXPECT_EQ(entity_count(TAG_A), 0u);
    EXPECT_EQ(entity_total(), 0u);
}

TEST_F(PoolTest, ASlotAddedWithANullObjectIsInertUntilDestroyAll)
{
    entity_add(nullptr, TAG_B, probe_update, probe_draw, probe_destroy);
    // Removing null does not free the slot: it keeps index 0 and stays in the pool's count, while
    // passes and tag counts pass over it.
    entity_remove(nullptr);
    add_probe("a", nullptr, TAG_B);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "draw a"}));
    EXPECT_EQ(entity_count(TAG_B), 1u);
    EXPECT_EQ(engine.pool->count, 2u);

    Probe* a = (Probe*)entity_find(TAG_B);
    probe_destroy(a);
    Entity* slot = entity_add(a = new Probe{"b"}, TAG_A, probe_update, nullptr, probe_destroy);
    EXPECT_EQ(slot, &engine.pool->slots[1]) << "the null slot is never reused";
    entity_destroy_all();
    Entity* first = entity_add(new Probe{"c"}, TAG_A, probe_update, nullptr, probe_destroy);
    // Destroying everything resets the pool, so even the slot with the null object can be used
    // again.
    EXPECT_EQ(first, &engine.pool->slots[0]);
}

TEST_F(PoolTest, EntitiesAddedDuringAnUpdatePassAboveTheVisitedIndexRunInTheSamePass)
{
    // The new probe lands at index 1 while the pass is at index 0, so the pass still reaches it,
    // and the draw that follows finds it started.
    add_probe("a", [](Probe*) { add_probe("late"); });
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "update late", "draw a", "draw late"}));
}

TEST_F(PoolTest, AReusedLowerSlotWaitsForTheNextPass)
{
    static bool add_now;
    add_now = false;
    Probe* victim = add_probe("victim");
    add_probe("adder", [](Probe*) {
        if (add_now) add_probe("reuser");
        add_now = false;
    });
    frame();
    probe_destroy(victim);
    // Slot 0 is free now. The adder runs at index 1 and fills it behind the pass, so the new probe
    // is neither updated nor drawn in this frame.
    add_now = true;
    events.clear();
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update adder", "draw adder"}));
    events.clear();
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update reuser", "update adder", "draw reuser", "draw adder"}));
}

TEST_F(PoolTest, AnEntityRemovedDuringAPassIsSkippedFromThenOn)
{
    static Probe* later;
    // The victim sits at index 1, ahead of the pass. Its slot is empty when the pass gets there,
    // so neither an update nor a draw follows its destroy event.
    add_probe("killer", [](Probe*) { probe_destroy(later); });
    later = add_probe("later");
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update killer", "destroy later", "draw killer"}));
}

// A scene change: the entity at index 1 destroys everything and adds three new
// entities, which land at indices 0, 1 and 2. The pass goes on at index 2: only
// the third is updated and drawn this frame.
TEST_F(PoolTest, DestroyAllFromAnUpdateCallbackFollowsTheIndexRules)
{
    add_probe("old0");
    add_probe("changer", [](Probe*) {
        // This also deletes the probe whose hook is running, so nothing after this line may use
        // the argument.
        entity_destroy_all();
        add_probe("new0");
        add_probe("new1");
        add_probe("new2");
    });
    add_probe("old2");
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update old0", "update changer", "destroy old0", "destroy changer",
                                                "destroy old2", "update new2", "draw new2"}));
    events.clear();
    // The probes at indices 0 and 1 were added behind the pass and start only now, in index order.
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"update new0", "update new1", "update new2", "draw new0", "draw new1",
                                                "draw new2"}));
}

TEST_F(PoolTest, ADestroyCallbackThatRemovesAnotherSparesItsDestroyCallback)
{
    static Probe* partner;
    Probe* first = new Probe{"first"};
    // The callback removes the partner at index 1 before the walk reaches it. If destroy-all still
    // called the partner's callback, "destroy partner" would be recorded and the probe deleted
    // twice.
    entity_add(first, TAG_A, nullptr, nullptr, [](void* object) {
        events.push_back("destroy first");
        entity_remove(partner);
        delete partner;
        entity_remove(object);
        delete (Probe*)object;
    });
    partner = add_probe("partner");
    entity_destroy_all();
    EXPECT_EQ(events, (std::vector<std::string>{"destroy first"}));
}

TEST(PoolWithoutPool, OperationsOnAMissingPoolDoNothing)
{
    ASSERT_EQ(engine.pool, nullptr);
    EXPECT_EQ(entity_find(TAG_A), nullptr);
    EXPECT_EQ(entity_list(TAG_A), nullptr);
    EXPECT_EQ(entity_list_all(), nullptr);
    EXPECT_EQ(entity_count(TAG_A), 0u);
    EXPECT_EQ(entity_total(), 0u);
    // Any address that is not null will do, since there is no pool to search.
    entity_remove(&engine.pool);
    entity_destroy_all();
    pool_update(nullptr);
    pool_draw(nullptr);
}

TEST(PtrList, PushIgnoresNullAndGrowsByOne)
{
    PtrList* list = ptrlist_new();
    // Both live on the stack, so freeing the list must leave the items alone; a list of allocated
    // items needs them freed separately.
    int a, b;
    ptrlist_push(list, nullptr);
    EXPECT_EQ(list->count, 0u);
    ptrlist_push(list, &a);
    ptrlist_push(list, &b);
    ASSERT_EQ(list->count, 2u);
    EXPECT_EQ(list->items[0], &a);
    EXPECT_EQ(list->items[1], &b);
    ptrlist_free(list);
}

}  // namespace
