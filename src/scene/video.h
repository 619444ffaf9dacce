// Video: an entity (TAG_VIDEO) that plays a picture sequence stored as one .px
// strip of 256 x 144 frames side by side, 125 ms a frame, centred on the screen.
// It stops on the last frame and from then on runs its action on every update,
// for as long as it stays in the pool. A strip narrower than one frame has no
// frames and runs its action on its first update. The video owns its strip.
//
// A strip is megabytes, so it is read as it plays: the first frame when the
// video is added, each next one in pieces over the updates before it shows,
// and only the columns and rows that frames show.
#pragma once

#include "core/types.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"

#include <cstdint>

constexpr uint32_t VIDEO_FRAME_WIDTH = 256;
constexpr uint32_t VIDEO_FRAME_HEIGHT = 144;
constexpr uint16_t VIDEO_FRAME_MS = 125;

struct Video {
    Canvas* strip;
    Animation* animation;  // its sequence is the video's own 0, 1, ..., count - 1
    Action action;         // may be none
    CanvasStream* source;  // the file until every frame is read, else null
    uint16_t frames_read;  // frames 0 .. frames_read - 1 are in the strip
    uint16_t rows_read;    // rows of frame frames_read read so far
};

// Rows of the next frame read at each update: a frame is read within a few
// updates, well before it shows, whatever the refresh rate.
constexpr uint16_t VIDEO_ROWS_PER_UPDATE = 48;

void video_add(const char* path, Action action);
void video_update(void* video);
void video_draw(void* video);
void video_free(void* video);
