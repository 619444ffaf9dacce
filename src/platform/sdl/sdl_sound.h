// Sound cues through SDL's audio: one device opened at start, each cue decoded
// and converted once and kept, a new cue replacing the one playing. Without a
// device the game runs silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Opens the device; false when none could be opened (cues then play nothing).
bool sdl_sound_open();
void sdl_sound_play(const char* path);
// Stops the cue playing.
void sdl_sound_stop();
void sdl_sound_close();
// The samples of a WAVE file's bytes in the device's format; none when the
// file fails the WAVE check or SDL cannot read it.
std::vector<uint8_t> sdl_sound_decode(const uint8_t* bytes, size_t size);
