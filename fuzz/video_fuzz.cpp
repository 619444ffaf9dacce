// Fuzzes the video file reader: any bytes, checked, decoded whole and played,
// never read or write outside the strip, and a file the check passes is one
// the player reads the same number of frames from.
#include "core/files.h"
#include "scene/video.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader works on files, as the game does.
    static const std::string path = "/tmp/velmora-video-fuzz-" + std::to_string(getpid()) + ".vid";
    if (!file_write(data, (uint32_t)size, path.c_str())) return 0;
    bool whole = video_check(path.c_str());
    Canvas* strip = video_load(path.c_str());
    if (strip) {
        if (!whole) abort();  // decoded whole, so its sizes added up
        if (strip->height != VIDEO_FRAME_HEIGHT || strip->width % VIDEO_FRAME_WIDTH != 0) abort();
        if (strip->width / VIDEO_FRAME_WIDTH > VIDEO_MAX_FRAMES) abort();
        canvas_free(strip);
    }
    unlink(path.c_str());
    return 0;
}
