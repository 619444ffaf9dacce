// Fuzzes the sound cue loader: any bytes either fail the WAVE check or pass
// through SDL's reader and the conversion to the device's format, without
// reading outside the file or asking for more memory than its samples need.
#include "platform/sdl/sdl_sound.h"
#include "platform/wav_check.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WavInfo info;
    bool passes = wav_check(data, size, &info) == nullptr;
    if (passes && (info.data_offset + info.data_bytes > size || info.channels < 1 || info.channels > 2)) abort();
    std::vector<uint8_t> samples = sdl_sound_decode(data, size);
    if (!passes && !samples.empty()) abort();
    // 16-bit stereo at 44100 Hz from the slowest, narrowest source: no more
    // bytes than that, plus the resampler's tail.
    size_t frames = passes ? info.data_bytes / (info.channels * info.bits / 8) : 0;
    size_t most = (frames * 44100 / WAV_MIN_RATE + 64) * 4;
    if (samples.size() > most) abort();
    return 0;
}
