// The video entity.
#include "scene/video.h"

#include "core/pool.h"
#include "graphics/screen.h"

#include <algorithm>
#include <cstdlib>

static uint16_t frame_count(const Video* video)
{
    // A .px width is 16-bit, so a strip holds at most 255 whole frames: the
    // count and the frame numbers fit the animation's bytes.
    return (uint16_t)(video->strip->width / VIDEO_FRAME_WIDTH);
}

// Reads on through the frames in order, at most `rows` rows of them; the file
// is let go once the last frame is in. A failed read leaves the rest of the
// strip transparent, as a short file reads.
static void read_frames(Video* video, uint32_t rows)
{
    uint16_t count = frame_count(video);
    uint32_t frame_rows = std::min(video->strip->height, VIDEO_FRAME_HEIGHT);
    if (frame_rows == 0) video->frames_read = count;  // nothing to read
    while (video->source && rows > 0 && video->frames_read < count) {
        uint32_t n = std::min(rows, frame_rows - video->rows_read);
        bool read = canvas_stream_read(video->source, (uint32_t)video->frames_read * VIDEO_FRAME_WIDTH,
                                       VIDEO_FRAME_WIDTH, video->rows_read, n);
        rows -= n;
        video->rows_read = (uint16_t)(video->rows_read + n);
        if (video->rows_read == frame_rows) {
            video->frames_read++;
            video->rows_read = 0;
        }
        if (!read) video->frames_read = count;
    }
    if (video->source && video->frames_read >= count) {
        canvas_stream_close(video->source);
        video->source = nullptr;
    }
}

void video_add(const char* path, Action action)
{
    Video* video = (Video*)calloc(1, sizeof(Video));
    video->action = action;
    video->source = canvas_stream_open(path);
    // Missing or short, it plays as canvas_load would give it: one transparent
    // pixel, no frames.
    video->strip = video->source ? video->source->canvas : canvas_new(size_make(1, 1));
    read_frames(video, VIDEO_FRAME_HEIGHT);
    uint16_t count = frame_count(video);
    uint8_t* frames = count ? (uint8_t*)malloc(count) : nullptr;
    for (uint16_t i = 0; i < count; i++) frames[i] = (uint8_t)i;
    video->animation = anim_new(VIDEO_FRAME_MS);
    anim_set(video->animation, frames, (uint8_t)count);
    entity_add(video, TAG_VIDEO, video_update, video_draw, video_free, nullptr);
}

void video_update(void* object)
{
    Video* video = (Video*)object;
    read_frames(video, VIDEO_ROWS_PER_UPDATE);
    Animation* animation = video->animation;
    anim_tick(animation);
    // With no frames there is no last frame to wait for.
    if (!animation->on_last_frame && animation->length > 0) return;
    Action action = video->action;
    animation->stopped = true;
    // The action may destroy the video: nothing of it is touched afterwards.
    if (action) action();
}

void video_draw(void* object)
{
    Video* video = (Video*)object;
    if (video->animation->length == 0) return;
    // A frame that comes sooner than its pieces (a very low refresh rate) is
    // read whole now.
    uint16_t shown = video->animation->sequence[video->animation->index];
    while (video->source && video->frames_read <= shown) read_frames(video, VIDEO_FRAME_HEIGHT);
    Rect frame = anim_cell(video->animation, video->strip->width,
                           size_make(VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT));
    draw_cell(video->strip, Vec3{0.0f, 0.0f, 0.0f}, frame);
}

void video_free(void* object)
{
    Video* video = (Video*)object;
    entity_remove(video);
    canvas_stream_close(video->source);
    canvas_free(video->strip);
    free((void*)video->animation->sequence);
    anim_free(video->animation);
    free(video);
}
