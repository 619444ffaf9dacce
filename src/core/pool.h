// The entity pool: every live object of the game is one slot here. The pool owns
// its slots, never the objects; an object's destroy callback frees it. Passes go
// by increasing index and re-read count and the slot array at every step, so
// callbacks may add, remove and destroy entities while a pass runs.
#pragma once

#include "core/engine.h"
#include "core/types.h"

#include <cstdint>

using EntityCallback = void (*)(void* object);

struct Entity {
    void* object;  // null in a free slot
    EntityTag tag;
    uint8_t dead;     // free slot: set by remove and destroy-all, cleared by add
    uint8_t started;  // visited by an update pass since it was filled
    EntityCallback update;
    EntityCallback draw;
    EntityCallback destroy;
};

struct EntityPool {
    Entity* slots;
    uint32_t count;     // high-water mark; free slots below it stay counted
    uint32_t capacity;
    uint32_t changes;   // entities added, first updated or removed since the pool was made
};

constexpr uint32_t POOL_CHUNK = 1000;


EntityPool* pool_new();
void pool_free(EntityPool* pool);
void pool_grow(EntityPool* pool);
// The returned slot is valid only until the array next grows.
Entity* pool_add(EntityPool* pool, void* object, EntityTag tag, EntityCallback update,
                 EntityCallback draw, EntityCallback destroy);
void pool_remove(EntityPool* pool, void* object);
void* pool_find(EntityPool* pool, EntityTag tag);
PtrList* pool_list(EntityPool* pool, EntityTag tag);
PtrList* pool_list_all(EntityPool* pool);
uint32_t pool_count(EntityPool* pool, EntityTag tag);
bool pool_exists(EntityPool* pool, void* object);
void pool_destroy_all(EntityPool* pool);
void pool_update(EntityPool* pool);
void pool_draw(EntityPool* pool);

// The same operations on engine.pool.
Entity* entity_add(void* object, EntityTag tag, EntityCallback update, EntityCallback draw,
                   EntityCallback destroy);
void entity_remove(void* object);
void* entity_find(EntityTag tag);
PtrList* entity_list(EntityTag tag);
PtrList* entity_list_all();
uint32_t entity_count(EntityTag tag);
bool entity_exists(void* object);
void entity_destroy_all();
uint32_t entity_total();
// Destroy routine for a record that owns nothing else: remove it, then free it.
void entity_free(void* object);
