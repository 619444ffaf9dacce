// The lines of the controls card that name letter keys, "WASD: move" and
// "Z: undo", drawn as the game runs so that they name the keys as the player's
// keyboard labels them (ZQSD and W on AZERTY, ,AOE and ; on Dvorak). The rest
// of the card is part of the frame picture.
#pragma once

// The labels of the keys in the W, A, S, D and Z places, in that order, as the
// host's layout names them; anything the font cannot draw keeps its letter.
void key_hints_set_labels(const char* labels);
// The five labels in force ("WASDZ" until a host sets them).
const char* key_hints_labels();
void key_hints_add();
