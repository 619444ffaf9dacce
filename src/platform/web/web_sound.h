// Sound cues in the browser through emscripten's OpenAL (the page's Web Audio):
// one source, each cue file decoded once and kept as a buffer, a new cue
// stopping the one playing. The browser lets audio start only after the
// player's first key or click; cues before that are silent. Without audio the
// game runs silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Opens the device and the one source; false when there is no audio.
bool web_sound_open();
void web_sound_play(const char* path);
// Stops the cue playing, if any (the player muted the game).
void web_sound_stop();
void web_sound_close();

// The 16-bit PCM samples of a WAVE file's bytes (8-bit samples are widened),
// with its channel count and rate; false for a file wav_check refuses.
struct WaveSamples {
    std::vector<int16_t> samples;  // interleaved
    uint32_t channels;
    uint32_t rate;
};
bool web_wave_decode(const uint8_t* data, size_t size, WaveSamples* out);
