// Where the board is drawn: whole cells from -5 to 5 on both axes, (0, 0) the
// centre cell, y upwards; how a cell maps to the world, how a gliding piece
// comes back in at the far edge, and the small vector helpers the board's
// pieces share. Values only, nothing owned; the rules live in rules/.
#pragma once

#include "core/types.h"
#include "graphics/screen.h"
#include "rules/board.h"

#include <cstdint>

constexpr float BOARD_CELL_PX = 10.0f;  // world pixels per cell
// The centre of the board, in world coordinates.
constexpr Vec2 BOARD_CENTER = {0.0f, -11.0f};
// What a piece on the board may cover: -55 <= x < 55 and -66 < y <= 44, so a
// half gliding over the edge is cut off there before it comes in at the far side.
constexpr ClipWindow BOARD_CLIP = {-55.0, 55.0, 44.0, -66.0};

Vec3 vec3_scale(Vec3 v, float f);
Vec3 vec3_add(Vec3 a, Vec3 b);
// Exact on purpose: pieces at rest sit on whole cells. NaN is never equal.
bool vec3_equal(Vec3 a, Vec3 b);
float lerp(float a, float b, float t);
Vec3 vec3_lerp(Vec3 a, Vec3 b, float t);
// 1 for a >= 0, else -1.
float sign_of(float a);

// Where a board position is drawn: (x * 10, y * 10 - 11, z * 10), so the z of
// each kind of piece becomes its depth.
Vec3 board_to_world(Vec3 p);
// A coordinate that has left the board comes back in at the far edge (6 -> -5,
// -6 -> 5); at most one coordinate changes, x before y.
Vec3 board_wrap(Vec3 v);

// A cell as a position on the board, z 0.
inline Vec3 cell_position(Cell c) { return Vec3{(float)c.x, (float)c.y, 0.0f}; }
