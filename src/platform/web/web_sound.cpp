// Sound cues through OpenAL: one source that every cue is played on, so
// starting a cue stops the last, and a buffer per cue file, decoded the first
// time it is asked for and kept by path.
#include "platform/web/web_sound.h"

#include "core/bytes.h"
#include "core/files.h"
#include "platform/wav_check.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <unordered_map>

static ALCdevice* device = nullptr;
static ALCcontext* context = nullptr;
static ALuint source = 0;
// Buffers by path; 0 for a file that could not be decoded, so it is tried
// once and then plays nothing.
static std::unordered_map<std::string, ALuint> cues;

bool web_wave_decode(const uint8_t* data, size_t size, WaveSamples* out)
{
    WavInfo info;
    if (!data || wav_check(data, size, &info) != nullptr) return false;
    out->channels = info.channels;
    out->rate = info.rate;
    out->samples.clear();
    const uint8_t* samples = data + info.data_offset;
    size_t step = info.bits / 8;
    size_t count = info.data_bytes / step;
    out->samples.reserve(count);
    for (size_t i = 0; i < count; i++) {
        const uint8_t* p = samples + i * step;
        // 8-bit WAVE samples are unsigned around 128; 16-bit ones signed.
        out->samples.push_back(info.bits == 8 ? (int16_t)((p[0] - 128) * 256) : (int16_t)read_u16(p));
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

void web_sound_stop()
{
    if (context) alSourceStop(source);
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
