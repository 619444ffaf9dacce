// Sound cues on Windows: the system's own asynchronous WAVE playback, from
// memory. Each cue file is read and checked once and kept by path, so the
// system only ever plays bytes that passed the WAVE check; a new cue stops the
// one playing, and a file that is missing or fails the check plays nothing.
#include "platform/win32/win32_sound.h"

#include "core/files.h"
#include "platform/wav_check.h"

#include <windows.h>
#include <mmsystem.h>

#include <map>
#include <string>
#include <vector>

static std::vector<char> cue_bytes(const char* path)
{
    FileBlob* blob = file_read_blob(path);
    std::vector<char> bytes;
    if (blob->data && wav_check(blob->data, (size_t)blob->size) == nullptr)
        bytes.assign((const char*)blob->data, (const char*)blob->data + blob->size);
    blob_free(blob);
    return bytes;
}

void win32_sound_play(const char* path)
{
    if (!path) return;
    // Never freed: the system may still be playing from a cue's bytes while
    // the program ends.
    static auto* cues = new std::map<std::string, std::vector<char>>();
    auto found = cues->find(path);
    if (found == cues->end()) found = cues->emplace(path, cue_bytes(path)).first;
    if (found->second.empty()) {
        sndPlaySoundA(nullptr, 0);
        return;
    }
    sndPlaySoundA(found->second.data(), SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
}

void win32_sound_stop() { sndPlaySoundA(nullptr, 0); }
