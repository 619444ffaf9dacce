// Board geometry and the vector helpers of the board's pieces.
#include "game/board/board.h"

#include <cmath>

// Plain arithmetic on values, with no shared state: scaling, adding and blending vectors, from
// which board positions are turned into world positions and wrapped at the edges.
Vec3 vec3_scale(Vec3 v, float f) { return Vec3{v.x * f, v.y * f, v.z * f}; }
Vec3 vec3_add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
bool vec3_equal(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
float lerp(float a, float b, float t) { return a + t * (b - a); }

Vec3 vec3_lerp(Vec3 a, Vec3 b, float t)
{
    return Vec3{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

float sign_of(float a) { return a >= 0 ? 1.0f : -1.0f; }

Vec3 board_to_world(Vec3 p)
{
    return vec3_add(vec3_scale(p, BOARD_CELL_PX), Vec3{BOARD_CENTER.x, BOARD_CENTER.y, 0.0f});
}

Vec3 board_wrap(Vec3 v)
{
    constexpr float EDGE = (float)BOARD_EDGE;
    // The fraction is cut off first, so 5.9 still counts as inside and only 6 or beyond wraps, to
    // -5. z is never touched.
    if (std::fabs(std::trunc(v.x)) > EDGE)
        v.x = -EDGE * sign_of(v.x);
    else if (std::fabs(std::trunc(v.y)) > EDGE)
        v.y = -EDGE * sign_of(v.y);
    return v;
}
