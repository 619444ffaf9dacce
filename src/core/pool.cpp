// The entity pool. Every scan runs over slots 0 .. count-1 and reads count and
// the slot array afresh at each step: callbacks re-enter the pool during passes.
#include "core/pool.h"

#include <cstdlib>


// Keeps the game's objects in a growable slot array and runs their callbacks in index order.
// pool_add fills a free slot or appends one, pool_update marks it started, and pool_draw draws
// only started slots. A removed slot stays in place with a null object until an add reuses it, so
// the other entities keep their indexes during a pass. An add may move the array, so a loop
// indexes pool->slots again after a callback.
static bool slot_live(const Entity& slot)
{
    return slot.object && !slot.dead;
}

EntityPool* pool_new()
{
    EntityPool* pool = (EntityPool*)calloc(1, sizeof(EntityPool));
    pool->slots = (Entity*)calloc(POOL_CHUNK, sizeof(Entity));
    pool->capacity = POOL_CHUNK;
    return pool;
}

void pool_free(EntityPool* pool)
{
    if (!pool) return;
    // Destroy callbacks may still use the pool, so they run before its memory goes.
    pool_destroy_all(pool);
    free(pool->slots);
    free(pool);
}

void pool_grow(EntityPool* pool)
{
    // Only a full array grows, by one chunk: 1000 of 1000 becomes 2000. realloc may move it, which
    // invalidates the Entity pointers handed out before.
    if (pool->capacity > pool->count) return;
    uint32_t capacity = pool->capacity + POOL_CHUNK;
    Entity* slots = (Entity*)realloc(pool->slots, sizeof(Entity) * capacity);
    if (!slots) abort();
    pool->slots = slots;
    pool->capacity = capacity;
}

Entity* pool_add(EntityPool* pool, void* object, EntityTag tag, EntityCallback update,
                 EntityCallback draw, EntityCallback destroy)
{
    // Grow first even when a free slot below count could be reused.
    if (pool->count >= pool->capacity) pool_grow(pool);

    Entity* slot = nullptr;
    // The lowest free slot is taken. An entity added while slot 5 updates waits for the next pass
    // if it lands in slot 2, but is reached in this one if it is appended.
    for (uint32_t i = 0; i < pool->count; i++) {
        if (!pool->slots[i].object && pool->slots[i].dead) {
            slot = &pool->slots[i];
            break;
        }
    }
    if (!slot) slot = &pool->slots[pool->count++];

    slot->object = object;
    slot->tag = tag;
    slot->dead = false;
    slot->started = false;
    slot->update = update;
    slot->draw = draw;
    slot->destroy = destroy;
    pool->changes++;
    return slot;
}

// Empties the slot without calling destroy or freeing the object, which is left to the caller.
// count does not shrink.
void pool_remove(EntityPool* pool, void* object)
{
    if (!pool || !object) return;
    for (uint32_t i = 0; i < pool->count; i++) {
        Entity& slot = pool->slots[i];
        if (slot.object != object) continue;
        slot.dead = true;
        slot.update = nullptr;
        slot.draw = nullptr;
        slot.destroy = nullptr;
        slot.object = nullptr;
        pool->changes++;
        return;
    }
}

// Gives the match in the lowest slot, which need not be the oldest, since adds reuse slots.
void* pool_find(EntityPool* pool, EntityTag tag)
{
    if (!pool || !pool->slots) return nullptr;
    for (uint32_t i = 0; i < pool->count; i++) {
        if (slot_live(pool->slots[i]) && pool->slots[i].tag == tag) return pool->slots[i].object;
    }
    return nullptr;
}

PtrList* pool_list(EntityPool* pool, EntityTag tag)
{
    if (!pool) return nullptr;
    PtrList* list = ptrlist_new();
    for (uint32_t i = 0; i < pool->count; i++) {
        if (slot_live(pool->slots[i]) && pool->slots[i].tag == tag) ptrlist_push(list, pool->slots[i].object);
    }
    return list;
}

// Lists the slots themselves, not their objects as pool_list does, so the entries hold only until
// the array grows.
PtrList* pool_list_all(EntityPool* pool)
{
    if (!pool) return nullptr;
    PtrList* list = ptrlist_new();
    for (uint32_t i = 0; i < pool->count; i++) {
        if (slot_live(pool->slots[i])) ptrlist_push(list, &pool->slots[i]);
    }
    return list;
}

uint32_t pool_count(EntityPool* pool, EntityTag tag)
{
    if (!pool) return 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < pool->count; i++) {
        if (pool->slots[i].object && pool->slots[i].tag == tag) n++;
    }
    return n;
}

// Compares addresses without reading the object. A newer object at the same address also answers
// true.
bool pool_exists(EntityPool* pool, void* object)
{
    if (!pool || !object) return false;
    for (uint32_t i = 0; i < pool->count; i++) {
        if (slot_live(pool->slots[i]) && pool->slots[i].object == object) return true;
    }
    return false;
}

void pool_destroy_all(EntityPool* pool)
{
    if (!pool) return;
    for (uint32_t i = 0; i < pool->count; i++) {
        // Copy what the callback needs: it may add entities and grow the array.
        Entity slot = pool->slots[i];
        // The slot is tested when its turn comes, so one that an earlier callback removed is not
        // destroyed again.
        if (slot_live(slot) && slot.destroy) slot.destroy(slot.object);
        pool->slots[i].dead = true;
        pool->slots[i].object = nullptr;
    }
    pool->count = 0;
    pool->changes++;
}

void pool_update(EntityPool* pool)
{
    if (!pool) return;
    for (uint32_t i = 0; i < pool->count; i++) {
        Entity& slot = pool->slots[i];
        if (!slot_live(slot)) continue;
        // Drawn from this pass on: a change of the picture like an add.
        if (!slot.started) pool->changes++;
        slot.started = true;
        // An entity with no update is still marked started, so it can be drawn. After the call
        // below, slot must not be used: the callback may have moved the array.
        EntityCallback update = slot.update;
        if (!update) continue;
        frame_due_entity_begin();
        update(slot.object);
        frame_due_entity_end();
    }
    pool_grow(pool);
}

void pool_draw(EntityPool* pool)
{
    if (!pool) return;
    for (uint32_t i = 0; i < pool->count; i++) {
        const Entity& slot = pool->slots[i];
        if (slot_live(slot) && slot.draw && slot.started) slot.draw(slot.object);
    }
}

// Needs engine.pool to be set, since pool_add reads it without a null test.
Entity* entity_add(void* object, EntityTag tag, EntityCallback update, EntityCallback draw,
                   EntityCallback destroy)
{
    return pool_add(engine.pool, object, tag, update, draw, destroy);
}

void entity_remove(void* object) { pool_remove(engine.pool, object); }
void* entity_find(EntityTag tag) { return pool_find(engine.pool, tag); }
PtrList* entity_list(EntityTag tag) { return pool_list(engine.pool, tag); }
PtrList* entity_list_all() { return pool_list_all(engine.pool); }
uint32_t entity_count(EntityTag tag) { return pool_count(engine.pool, tag); }
bool entity_exists(void* object) { return pool_exists(engine.pool, object); }
void entity_destroy_all() { pool_destroy_all(engine.pool); }
// Free slots count too: three adds and one remove still give 3.
uint32_t entity_total() { return engine.pool ? engine.pool->count : 0; }

void entity_free(void* object)
{
    // Removed first, so that no slot is left pointing at freed memory. The object must come from
    // malloc or calloc.
    entity_remove(object);
    free(object);
}
