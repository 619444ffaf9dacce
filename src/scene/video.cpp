// The video entity.
#include "scene/video.h"

#include "core/pool.h"
#include "graphics/screen.h"

#include <cstdlib>

void video_add(const char* path, Action action)
{
    Video* video = (Video*)calloc(1, sizeof(Video));
    video->action = action;
    video->strip = canvas_load(path);
    // A .px width is 16-bit, so a strip holds at most 255 whole frames: the
    // count and the frame numbers fit the animation's bytes.
    uint16_t count = (uint16_t)(video->strip->width / VIDEO_FRAME_WIDTH);
    uint8_t* frames = count ? (uint8_t*)malloc(count) : nullptr;
    for (uint16_t i = 0; i < count; i++) frames[i] = (uint8_t)i;
    video->animation = anim_new(VIDEO_FRAME_MS);
    anim_set(video->animation, frames, (uint8_t)count);
    entity_add(video, TAG_VIDEO, video_update, video_draw, video_free, nullptr);
}

void video_update(void* object)
{
    Video* video = (Video*)object;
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
    const Video* video = (const Video*)object;
    if (video->animation->length == 0) return;
    Rect frame = anim_cell(video->animation, video->strip->width,
                           size_make(VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT));
    draw_cell(video->strip, Vec3{0.0f, 0.0f, 0.0f}, frame);
}

void video_free(void* object)
{
    Video* video = (Video*)object;
    entity_remove(video);
    canvas_free(video->strip);
    free((void*)video->animation->sequence);
    anim_free(video->animation);
    free(video);
}
