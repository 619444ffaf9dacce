// The heart repair: the animation (TAG_REPAIR) a win hands over to, with the
// line of how the win went, which after REPAIR_MS closes the curtain on the
// level; a move key during the repair or that curtain goes on at once: to the
// next level of the set, the ending after the first set, the menu after a
// later one, a replay or a level of the player's own, or back to the editor
// from a level tried there.
#pragma once

#include "game/board/tags.h"
#include "core/types.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"

#include <string>

constexpr float REPAIR_MS = 1200.0f;

struct RepairAnim {
    Vec3 position;  // board cell where the halves met; z 1, in front of the board
    float elapsed_ms;
    bool curtain_started;  // after 1200 ms: held on its last picture
    const Canvas* image;  // the repair sheet, owned by the game's images
    Animation* anim;
    Canvas* line;         // how the win went: the moves against par
};

// The sheet is cut into square cells as tall as the sheet. The line says how
// the win went ("6 moves, par 6", and "Par!" at par); empty for none.
void repair_add(const Canvas* image, Vec3 position, const std::string& line = "");
void repair_update(void* repair);
void repair_draw(void* repair);
void repair_free(void* repair);
