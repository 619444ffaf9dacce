// The muted mark: a small crossed-out speaker beside the level on the left card,
// shown while the player has the sound off. Looked up every frame from the
// setting, so muting mid-level shows at once.
#pragma once

void mute_mark_add();
