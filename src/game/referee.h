// The referee and the heart repair. The referee is an invisible entity
// (TAG_REFEREE) that applies the board's rules once per update, after both heart
// pieces have moved: the win, the toggle of the spikes, death on a deadly tile
// and the push of a slide tile. A win hands over to the repair animation
// (TAG_REPAIR), which after 1200 ms closes the curtain on the level; a move key
// during the repair or that curtain goes on to the next level at once.
#pragma once

#include "core/types.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"

#include <cstdint>

constexpr uint8_t LAST_LEVEL = 7;
constexpr float REPAIR_MS = 1200.0f;

struct Referee {
    // The level's death has been declared: one died cue and one closing curtain
    // per level start, however long the half stays on the spikes; the halves
    // answer no key from then on, so undo after the restart finds the board
    // as it stood before the fatal move.
    bool death_declared;
};

struct RepairAnim {
    Vec3 position;  // board cell where the halves met; z 1, in front of the board
    float elapsed_ms;
    bool curtain_started;  // after 1200 ms: held on its last picture
    const Canvas* image;  // the repair sheet, owned by the game's images
    Animation* anim;
};

void referee_add();
void referee_update(void* referee);

// The sheet is cut into square cells as tall as the sheet.
void repair_add(const Canvas* image, Vec3 position);
void repair_update(void* repair);
void repair_draw(void* repair);
void repair_free(void* repair);
