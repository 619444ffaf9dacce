// Sound cues on Windows: the system's own asynchronous WAVE playback. A new
// cue stops the one playing; a file that cannot be played gives the system's
// default sound, as Windows does.
#include "platform/win32/win32_sound.h"

#include <windows.h>
#include <mmsystem.h>

void win32_sound_play(const char* path)
{
    if (path) sndPlaySoundA(path, SND_ASYNC);
}
