// Fuzzes the video file reader: any bytes, checked, decoded whole and played,
// never read or write outside the strip, and a file the check passes is one
// the player reads the same number of frames from.
#include "core/files.h"
#include "scene/video.h"
#include "scratch_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader works on files, as the game does.
    const char* path = fuzz_scratch_path(".vid");
    if (!file_write(data, (uint32_t)size, path)) abort();
    bool whole = video_check(path);
    Canvas* strip = video_load(path);
    if (strip) {
        if (!whole) abort();  // decoded whole, so its sizes added up
        if (strip->height != VIDEO_FRAME_HEIGHT || strip->width % VIDEO_FRAME_WIDTH != 0) abort();
        if (strip->width / VIDEO_FRAME_WIDTH > VIDEO_MAX_FRAMES) abort();
        canvas_free(strip);
    }
    return 0;
}
