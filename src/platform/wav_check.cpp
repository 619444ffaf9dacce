// The WAVE check: RIFF header, then the chunks in order, each inside the file.
#include "platform/wav_check.h"

#include <cstring>

static uint16_t u16_at(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
static uint32_t u32_at(const uint8_t* p) { return (uint32_t)u16_at(p) | ((uint32_t)u16_at(p + 2) << 16); }

const char* wav_check(const uint8_t* data, size_t size, WavInfo* info)
{
    if (!data || size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    WavInfo found = {};
    bool have_format = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        uint32_t length = u32_at(chunk + 4);
        size_t body = at + 8;
        // The declared length is what a reader would allocate or read: it must
        // fit in what is really there.
        if (length > size - body) {
            return memcmp(chunk, "data", 4) == 0 ? "the sound data is longer than the file"
                                                 : "a chunk runs past the end of the file";
        }
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (have_format) return "two format chunks";
            if (length < 16) return "the format chunk is too short";
            const uint8_t* f = data + body;
            uint16_t tag = u16_at(f);
            found.channels = u16_at(f + 2);
            found.rate = u32_at(f + 4);
            uint16_t block = u16_at(f + 12);
            found.bits = u16_at(f + 14);
            if (tag != 1) return "not PCM samples";
            if (found.channels < 1 || found.channels > WAV_MAX_CHANNELS) return "not one or two channels";
            if (found.rate < WAV_MIN_RATE || found.rate > WAV_MAX_RATE) return "a sample rate outside 4000 to 192000 Hz";
            if (found.bits != 8 && found.bits != 16) return "not 8- or 16-bit samples";
            if (block != found.channels * found.bits / 8) return "a block size that does not match the samples";
            have_format = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!have_format) return "sound data before its format";
            uint32_t frame = (uint32_t)found.channels * found.bits / 8;
            found.data_offset = body;
            found.data_bytes = length - length % frame;
            if (info) *info = found;
            return nullptr;
        }
        // Chunks are padded to an even length; a missing pad byte at the very
        // end of the file is harmless.
        at = body + length + (length & 1);
    }
    return have_format ? "no sound data" : "no format chunk";
}
