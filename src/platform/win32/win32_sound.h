// Sound cues on Windows: asynchronous playback of a WAVE file by path.
#pragma once

void win32_sound_play(const char* path);
// Stops the cue playing.
void win32_sound_stop();
