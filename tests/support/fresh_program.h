// What a new start of the program has, for tests that run several in one
// process: the game's state that lives across lifetimes back to its first
// start, so only what is on disk survives.
#pragma once

#include "game/flow.h"
#include "game/history.h"
#include "game/level.h"
#include "game/menu.h"
#include "game/progress.h"

inline void restart_program()
{
    first_start = true;
    menu_shown = false;
    current_level = 0;
    progress_reset_for_tests();
    history_reset();
}
