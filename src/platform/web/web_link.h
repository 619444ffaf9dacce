// Links to the game: the page's address with "#level=CODE" opens that level,
// "#replay=CODE" plays that replay. A code the game cannot play is said in
// the page's notice, and the game starts as it would have without it.
#pragma once

// Reads the page's address once, before the first lifetime. A new address
// typed in the same tab reloads the page (shell.html), so this runs again.
void web_take_link();
