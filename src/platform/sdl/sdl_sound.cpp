// Sound cues through SDL's audio queue. One device, opened once in a fixed
// format; each cue file is decoded and converted to that format the first time
// it is asked for and kept by path. Playing a cue empties the queue first, so a
// new cue cuts the one playing.
#include "platform/sdl/sdl_sound.h"

#include "platform/wav_check.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

static constexpr int DEVICE_RATE = 44100;
static constexpr SDL_AudioFormat DEVICE_FORMAT = AUDIO_S16SYS;
static constexpr Uint8 DEVICE_CHANNELS = 2;
static constexpr Uint16 DEVICE_SAMPLES = 1024;

static SDL_AudioDeviceID device = 0;
// Converted samples by path; an unreadable file is kept as empty, so it is
// tried once and then plays nothing.
static std::unordered_map<std::string, std::vector<uint8_t>> cues;

bool sdl_sound_open()
{
    if (device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want = {};
    want.freq = DEVICE_RATE;
    want.format = DEVICE_FORMAT;
    want.channels = DEVICE_CHANNELS;
    want.samples = DEVICE_SAMPLES;
    // No changes allowed: SDL converts to the hardware, and every cue is
    // converted once to this one format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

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
    SDL_AudioStream* stream =
        SDL_NewAudioStream(source.format, source.channels, source.freq, DEVICE_FORMAT, DEVICE_CHANNELS, DEVICE_RATE);
    if (stream && SDL_AudioStreamPut(stream, data, (int)length) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        samples.resize((size_t)SDL_AudioStreamAvailable(stream));
        int got = samples.empty() ? 0 : SDL_AudioStreamGet(stream, samples.data(), (int)samples.size());
        samples.resize(got > 0 ? (size_t)got : 0);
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

void sdl_sound_close()
{
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    cues.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
