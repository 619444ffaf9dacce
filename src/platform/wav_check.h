// A WAVE file is checked here before any platform's reader sees it: the cue
// files are ours, but a damaged or replaced one must play nothing rather than
// make a reader trust lengths, channel counts or rates it cannot handle.
// Portable: bytes in, a verdict out.
#pragma once

#include <cstddef>
#include <cstdint>

// The channel counts and rates a cue may have.
constexpr uint16_t WAV_MAX_CHANNELS = 2;
constexpr uint32_t WAV_MIN_RATE = 4000;
constexpr uint32_t WAV_MAX_RATE = 192000;

struct WavInfo {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;         // 8 or 16, PCM
    size_t data_offset;    // where the samples start in the file
    uint32_t data_bytes;   // whole frames only
};

// Null when data holds a RIFF WAVE of 8- or 16-bit PCM, one or two channels,
// a rate of WAV_MIN_RATE..WAV_MAX_RATE and every chunk inside the file; else
// what is wrong with it, in a few words. info, when given, is filled in on
// success.
const char* wav_check(const uint8_t* data, size_t size, WavInfo* info = nullptr);
