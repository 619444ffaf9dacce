// Shared value types of the engine: vectors, rectangles, sizes, the entity tags
// and the growable pointer list. Everything here is plain data; a PtrList owns
// its array but never what the items point to.
#pragma once

#include <cstdint>

struct Vec2 {
    float x, y;
};

struct Vec3 {
    float x, y, z;
};

// A rectangle in a picture: x, y is its top-left pixel.
struct Rect {
    float x, y, w, h;
};

// Width then height, passed by value as one 64-bit word (width in the low half).
using Size = uint64_t;

constexpr Size size_make(uint32_t width, uint32_t height)
{
    return (uint64_t)width | ((uint64_t)height << 32);
}
constexpr uint32_t size_width(Size size) { return (uint32_t)size; }
constexpr uint32_t size_height(Size size) { return (uint32_t)(size >> 32); }

// Exact comparison on purpose: positions on the board are whole cells in float.
inline bool vec2_equal(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// What kind of entity a slot holds: each layer names its own kinds (the
// screen and sprites in graphics, the scenes' in scene, the board's in game).
using EntityTag = uint8_t;

// A routine run when a timer, curtain or video ends; may be null.
using Action = void (*)();

struct PtrList {
    void** items;   // null while empty
    uint32_t count;
};

PtrList* ptrlist_new();
// Ignores a null pointer; otherwise grows the array by exactly one slot.
void ptrlist_push(PtrList* list, void* item);
// Releases the array and the record, never the items.
void ptrlist_free(PtrList* list);
