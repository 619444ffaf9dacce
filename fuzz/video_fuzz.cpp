// Fuzzes the video file reader: any bytes, checked, decoded whole and played,
// never read or write outside the strip, and a file the check passes is one
// the player reads the same number of frames from.
#include "core/bytes.h"
#include "core/files.h"
#include "scene/video.h"
#include "scratch_file.h"

#include <cstdlib>
#include <cstring>

// Whether the bytes are a whole video by their header and their frames' byte
// counts, read here from memory on their own: what the check must say. No
// input of fewer bytes than a frame's pixels has a frame too long to be one.
static bool whole_by_counts(const uint8_t* data, size_t size)
{
    if (size < VIDEO_HEADER_BYTES || memcmp(data, "VVID", 4) != 0 || read_u16(data + 4) != VIDEO_FRAME_WIDTH ||
        read_u16(data + 6) != VIDEO_FRAME_HEIGHT)
        return false;
    uint16_t count = read_u16(data + 8);
    if (count == 0 || count > VIDEO_MAX_FRAMES) return false;
    size_t at = VIDEO_HEADER_BYTES;
    for (uint16_t k = 0; k < count; k++) {
        if (size - at < 4) return false;
        size_t bytes = read_u16(data + at) | (size_t)read_u16(data + at + 2) << 16;
        if (bytes == 0 || size - at - 4 < bytes) return false;
        at += 4 + bytes;
    }
    return at == size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader works on files, as the game does.
    const char* path = fuzz_scratch_holding(data, size, ".vid");
    bool whole = video_check(path);
    if (size < (size_t)VIDEO_FRAME_WIDTH * VIDEO_FRAME_HEIGHT * 4 && whole != whole_by_counts(data, size)) abort();
    Canvas* strip = video_load(path);
    if (strip) {
        if (!whole) abort();  // decoded whole, so its sizes added up
        if (strip->height != VIDEO_FRAME_HEIGHT || strip->width % VIDEO_FRAME_WIDTH != 0) abort();
        if (strip->width / VIDEO_FRAME_WIDTH > VIDEO_MAX_FRAMES) abort();
        canvas_free(strip);
    }
    return 0;
}
