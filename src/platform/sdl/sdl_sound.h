// Sound cues through SDL's audio: one device opened at start, each cue decoded
// and converted once and kept, a new cue replacing the one playing. Without a
// device the game runs silent.
#pragma once

// Opens the device; false when none could be opened (cues then play nothing).
bool sdl_sound_open();
void sdl_sound_play(const char* path);
void sdl_sound_close();
