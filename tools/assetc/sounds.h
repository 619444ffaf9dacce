// Sound cues synthesised from short text recipes into 16-bit PCM WAVE, mono.
// A recipe is a list of voices, each a wave (sine, square, triangle, saw or
// noise) with a start, a length, a pitch that may glide, and an envelope:
//   rate 22050
//   peak -3
//   tone wave=square start=0 length=0.1 freq=440 to=880 gain=0.5 attack=0.002 release=0.05
// The mix is scaled so its loudest sample sits exactly at `peak` dBFS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SoundClip {
    uint32_t rate = 22050;
    std::vector<int16_t> samples;
};

// False with a message naming the line at fault.
bool sound_synthesise(std::string_view recipe, SoundClip& clip, std::string& error);
// A canonical 44-byte-header RIFF/WAVE file: PCM, one channel, 16 bits.
std::vector<uint8_t> wave_encode(const SoundClip& clip);
