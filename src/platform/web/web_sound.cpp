// Sound cues through OpenAL: one source that every cue is played on, so
// starting a cue stops the last, and a buffer per cue file, decoded the first
// time it is asked for and kept by path.
#include "platform/web/web_sound.h"

#include "core/bytes.h"
#include "core/files.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>
#include <string>
#include <unordered_map>

static ALCdevice* device = nullptr;
static ALCcontext* context = nullptr;
static ALuint source = 0;
// Buffers by path; 0 for a file that could not be decoded, so it is tried
// once and then plays nothing.
static std::unordered_map<std::string, ALuint> cues;

static uint32_t read_u32(const uint8_t* p) { return (uint32_t)read_u16(p) | ((uint32_t)read_u16(p + 2) << 16); }

bool web_wave_decode(const uint8_t* data, size_t size, WaveSamples* out)
{
    if (!data || size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) return false;
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* samples = nullptr;
    size_t sample_bytes = 0;
    // Chunks follow one another, each padded to an even length; both a format
    // and a data chunk must lie wholly inside the file.
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        size_t length = read_u32(chunk + 4);
        if (length > size - at - 8) return false;
        if (memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            format = read_u16(chunk + 8);
            channels = read_u16(chunk + 10);
            rate = read_u32(chunk + 12);
            bits = read_u16(chunk + 22);
        } else if (memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sample_bytes = length;
        }
        at += 8 + length + (length & 1);
        if (at > size) break;
    }
    const uint32_t PCM = 1;
    if (format != PCM || (channels != 1 && channels != 2) || rate == 0 || (bits != 8 && bits != 16) || !samples)
        return false;
    out->channels = channels;
    out->rate = rate;
    out->samples.clear();
    size_t step = bits / 8;
    size_t frame = step * channels;
    size_t count = (sample_bytes / frame) * channels;
    out->samples.reserve(count);
    for (size_t i = 0; i < count; i++) {
        const uint8_t* p = samples + i * step;
        // 8-bit WAVE samples are unsigned around 128; 16-bit ones signed.
        out->samples.push_back(bits == 8 ? (int16_t)((p[0] - 128) << 8) : (int16_t)read_u16(p));
    }
    return true;
}

bool web_sound_open()
{
    if (context) return true;
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        web_sound_close();
        return false;
    }
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR;
}

static ALuint cue_buffer(const char* path)
{
    auto found = cues.find(path);
    if (found != cues.end()) return found->second;
    ALuint buffer = 0;
    FileBlob* file = file_read_blob(path);
    WaveSamples wave;
    if (web_wave_decode(file->data, (size_t)file->size, &wave) && !wave.samples.empty()) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, wave.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wave.samples.data(),
                     (ALsizei)(wave.samples.size() * sizeof(int16_t)), (ALsizei)wave.rate);
        if (alGetError() != AL_NO_ERROR) buffer = 0;
    }
    blob_free(file);
    cues.emplace(path, buffer);
    return buffer;
}

void web_sound_play(const char* path)
{
    if (!context || !path) return;
    ALuint buffer = cue_buffer(path);
    alSourceStop(source);
    // A source takes a new buffer only once it is stopped and detached.
    alSourcei(source, AL_BUFFER, 0);
    if (!buffer) return;
    alSourcei(source, AL_BUFFER, (ALint)buffer);
    alSourcePlay(source);
}

void web_sound_close()
{
    if (source) {
        alSourceStop(source);
        alDeleteSources(1, &source);
        source = 0;
    }
    for (auto& cue : cues)
        if (cue.second) alDeleteBuffers(1, &cue.second);
    cues.clear();
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}
