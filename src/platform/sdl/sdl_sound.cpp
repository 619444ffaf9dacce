// Sound cues through SDL's audio queue. One device, opened once in a fixed
// format; each cue file is decoded and converted to that format the first time
// it is asked for and kept by path. Playing a cue empties the queue first, so a
// new cue cuts the one playing.
#include "platform/sdl/sdl_sound.h"

#include "platform/wav_check.h"

#include <SDL.h>

#include <algorithm>
#if defined(__linux__)
#include <dlfcn.h>
#endif
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

static constexpr int DEVICE_RATE = 44100;
static constexpr SDL_AudioFormat DEVICE_FORMAT = AUDIO_S16SYS;
static constexpr Uint8 DEVICE_CHANNELS = 2;
static constexpr Uint16 DEVICE_SAMPLES = 1024;

static SDL_AudioDeviceID device = 0;
static bool audio_up = false;
// Converted samples by path; an unreadable file is kept as empty, so it is
// tried once and then plays nothing.
static std::unordered_map<std::string, std::vector<uint8_t>> cues;

#if defined(__linux__)
// ALSA writes its own error lines to the terminal when it finds no card; SDL
// loads it at run time, so the handler is set on the same library first. A
// machine without the library has nothing to silence.
static void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

static void silence_alsa()
{
    static void* alsa = nullptr;
    if (alsa) return;
    alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set_handler = (SetHandler)dlsym(alsa, "snd_lib_error_set_handler");
    if (set_handler) set_handler(alsa_quiet);
}
#else
static void silence_alsa() {}
#endif

bool sdl_sound_open()
{
    if (device) return true;
    silence_alsa();
    if (!audio_up && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_up = true;
    SDL_AudioSpec want = {};
    want.freq = DEVICE_RATE;
    want.format = DEVICE_FORMAT;
    want.channels = DEVICE_CHANNELS;
    want.samples = DEVICE_SAMPLES;
    // No changes allowed: SDL converts to the hardware, and every cue is
    // converted once to this one format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // Without a device the subsystem stays up until the close: quitting it
    // waits for ALSA's device watch to wake, up to a tenth of a second, which
    // would hold back the first picture on every machine without sound.
    if (!device) return false;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// Silence put after a cue before the stream is flushed: SDL's resampler keeps
// back the end of what it was given (1,024 output frames at 22050 to 44100 Hz)
// until more is put, a flush or not, which ended every cue early with a click.
static constexpr int TAIL_FRAMES = 4096;

std::vector<uint8_t> sdl_sound_decode(const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> samples;
    if (wav_check(bytes, size) != nullptr) return samples;
    SDL_AudioSpec source;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // Only checked bytes reach SDL's reader, and only from memory: it sees
    // exactly what was checked.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes, (int)size), 1, &source, &data, &length)) return samples;
    const int frame_bytes = (int)(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
    const int device_frame_bytes = (int)(SDL_AUDIO_BITSIZE(DEVICE_FORMAT) / 8) * DEVICE_CHANNELS;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(source.format, source.channels, source.freq, DEVICE_FORMAT, DEVICE_CHANNELS, DEVICE_RATE);
    std::vector<Uint8> tail((size_t)TAIL_FRAMES * (size_t)frame_bytes, 0);
    if (SDL_AUDIO_ISUNSIGNED(source.format)) std::fill(tail.begin(), tail.end(), (Uint8)0x80);
    if (stream && frame_bytes > 0 && SDL_AudioStreamPut(stream, data, (int)length) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), (int)tail.size()) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        samples.resize((size_t)SDL_AudioStreamAvailable(stream));
        int got = samples.empty() ? 0 : SDL_AudioStreamGet(stream, samples.data(), (int)samples.size());
        // The cue's own length at the device's rate: the silence after it goes.
        uint64_t frames = ((uint64_t)(length / (Uint32)frame_bytes) * DEVICE_RATE + (uint64_t)source.freq / 2) /
                          (uint64_t)source.freq;
        size_t keep = (size_t)std::min<uint64_t>(got > 0 ? (uint64_t)got : 0, frames * (uint64_t)device_frame_bytes);
        samples.resize(keep);
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(data);
    return samples;
}

static std::vector<uint8_t> decode(const char* path)
{
    size_t size = 0;
    void* bytes = SDL_LoadFile(path, &size);
    if (!bytes) return {};
    // SDL's memory reader takes an int length; no cue comes near it.
    std::vector<uint8_t> samples = size <= (size_t)INT32_MAX ? sdl_sound_decode((const uint8_t*)bytes, size)
                                                              : std::vector<uint8_t>();
    SDL_free(bytes);
    return samples;
}

void sdl_sound_play(const char* path)
{
    if (!device || !path) return;
    auto found = cues.find(path);
    if (found == cues.end()) found = cues.emplace(path, decode(path)).first;
    const std::vector<uint8_t>& samples = found->second;
    SDL_LockAudioDevice(device);
    SDL_ClearQueuedAudio(device);
    if (!samples.empty()) SDL_QueueAudio(device, samples.data(), (Uint32)samples.size());
    SDL_UnlockAudioDevice(device);
}

void sdl_sound_stop()
{
    if (!device) return;
    SDL_LockAudioDevice(device);
    SDL_ClearQueuedAudio(device);
    SDL_UnlockAudioDevice(device);
}

void sdl_sound_close()
{
    if (!audio_up) return;
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    cues.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_up = false;
}
