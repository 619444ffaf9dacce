// The entity kinds of the board: its cells' pictures, the halves, the referee
// that shows the rules' moves, and the repair after a win. The game's other
// kinds (the card, the menu, the hint...) are named beside their entities.
#pragma once

#include "core/types.h"

enum : EntityTag {
    TAG_TILE = 1,
    TAG_HEART = 2,
    TAG_REFEREE = 5,
    TAG_REPAIR = 6,
};
