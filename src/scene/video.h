// Video: an entity (TAG_VIDEO) that plays a picture sequence of 256 x 144
// frames, 125 ms a frame, centred on the screen. It stops on the last frame and
// from then on runs its action on every update, for as long as it stays in the
// pool. A file with no frames (or none to read) runs its action on its first
// update. The video owns its strip: the frames side by side in one canvas.
//
// The file (.vid) holds the frames compressed, each on its own, so it is read
// and decoded as it plays: the first frame when the video is added and each
// next one at an update before it shows.
//   "VVID", then 16-bit little-endian: frame width, frame height, frame count;
//   then per frame a 32-bit little-endian byte count and that many bytes of
//   one zlib stream, which inflates to the frame's RGBA pixels (top row first)
//   each XORed with the same pixel of the frame before (of nothing, for the
//   first): a frame that changes little compresses to little.
#pragma once

#include "core/types.h"

constexpr EntityTag TAG_VIDEO = 8;

#include "core/types.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"

#include <cstdint>
#include <vector>

constexpr uint32_t VIDEO_FRAME_WIDTH = 256;
constexpr uint32_t VIDEO_FRAME_HEIGHT = 144;
constexpr uint16_t VIDEO_FRAME_MS = 125;
constexpr uint32_t VIDEO_HEADER_BYTES = 10;
// A 16-bit .px-sized strip holds 255 frames of 256 columns; so does a video.
constexpr uint16_t VIDEO_MAX_FRAMES = 255;

struct VideoReader;

struct Video {
    Canvas* strip;
    Animation* animation;  // its sequence is the video's own 0, 1, ..., count - 1
    Action action;         // may be none
    VideoReader* source;   // the file until every frame is read, else null
    uint16_t frames_read;  // frames 0 .. frames_read - 1 are in the strip
};

void video_add(const char* path, Action action);
void video_update(void* video);
void video_draw(void* video);
void video_free(void* video);

// The bytes of a video file for a strip of whole frames side by side (at most
// VIDEO_MAX_FRAMES); empty when the strip is not that.
std::vector<uint8_t> video_encode(const Canvas* strip);
// Every frame of a video file, decoded into one strip; null when the file is
// missing or any frame in it cannot be read whole.
Canvas* video_load(const char* path);
// Whether the file is a whole video of at least one frame, from its header and
// the frames' byte counts alone (nothing is inflated): what video_add will
// find every frame of.
bool video_check(const char* path);
