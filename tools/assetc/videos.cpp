// The videos step: the intro (a whole heart beats, cracks and falls apart into
// the two halves the player steers) and the ending (the halves come together,
// the crack fills with gold, a closing line). Both are drawn here frame by
// frame; a PNG strip in content/videos/ of the same name takes their place.
// They are written compressed, in the video file the game plays (scene/video.h).
#include "heart_art.h"
#include "pictures.h"
#include "steps.h"

#include "scene/video.h"

#include <cmath>
#include <functional>

namespace {

constexpr int FRAME_W = 256, FRAME_H = 144;
constexpr int INTRO_FRAMES = 28;   // 3.5 s at 125 ms a frame
constexpr int ENDING_FRAMES = 32;  // 4 s
constexpr int HEART_W = 64;
constexpr int HEART_TOP = 26;

// A fixed little sky: the same stars in every frame of both videos.
struct Star {
    int x, y, phase;
};

std::vector<Star> stars()
{
    std::vector<Star> sky;
    uint32_t seed = 0x5eed1234u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 40; i++) sky.push_back({(int)(next() % FRAME_W), (int)(next() % FRAME_H), (int)(next() % 4)});
    return sky;
}

void draw_sky(Canvas* frame, const Palette& pal, int ox, int t)
{
    draw_backdrop(frame, pal, ox, 0, FRAME_W, FRAME_H);
    for (const Star& star : stars()) {
        // Every star twinkles on its own beat: bright one frame in four.
        char key = ((t + star.phase) % 4 == 0) ? 'l' : 'p';
        canvas_set(frame, (uint16_t)(ox + star.x), (uint16_t)star.y, palette_colour(pal, key));
    }
}

void draw_sparkle(Canvas* frame, const Palette& pal, int x, int y, bool big)
{
    uint32_t gold = palette_colour(pal, 'g'), white = palette_colour(pal, 'w');
    canvas_set(frame, (uint16_t)x, (uint16_t)y, white);
    for (int d = 1; d <= (big ? 2 : 1); d++) {
        canvas_set(frame, (uint16_t)(x + d), (uint16_t)y, gold);
        canvas_set(frame, (uint16_t)(x - d), (uint16_t)y, gold);
        canvas_set(frame, (uint16_t)x, (uint16_t)(y + d), gold);
        canvas_set(frame, (uint16_t)x, (uint16_t)(y - d), gold);
    }
}

// The heart centred on the screen, a little wider on the beats.
void draw_heart(Canvas* frame, const Palette& pal, int ox, const HeartPose& pose, int grow = 0)
{
    int width = HEART_W + 2 * grow;
    heart_paint(frame, pal, ox + FRAME_W / 2 - width / 2, HEART_TOP - grow, width, pose);
}

int beat(int t) { return (t % 4 == 1 || t % 4 == 2) ? 1 : 0; }

using FrameDrawer = std::function<void(Canvas*, int ox, int t)>;

Canvas* video_draw(int frames, const FrameDrawer& draw)
{
    Canvas* strip = canvas_new(size_make(FRAME_W * frames, FRAME_H));
    for (int t = 0; t < frames; t++) draw(strip, t * FRAME_W, t);
    return strip;
}

Canvas* intro_draw(ContentBuild& build)
{
    const Palette& pal = build.palette;
    return video_draw(INTRO_FRAMES, [&](Canvas* frame, int ox, int t) {
        draw_sky(frame, pal, ox, t);
        HeartPose pose;
        int grow = 0;
        if (t < 8) {
            grow = beat(t);  // two slow beats, whole
        } else if (t < 12) {
            pose.crack = (t - 7) / 4.0f;  // the crack runs down from the top
            if (t == 8) draw_sparkle(frame, pal, ox + FRAME_W / 2, HEART_TOP - 4, true);
        } else {
            // The halves part and sink, the right one a little further.
            int k = std::min(t - 11, 10);
            pose.crack = 1.0f;
            pose.split = k * k / 3 + k;
            pose.drop_left = k;
            pose.drop_right = k + k / 3;
            // Two shards fall out of the break.
            for (int s = 0; s < 2; s++) {
                int fall = (t - 11) * (3 + s);
                int sx = ox + FRAME_W / 2 - 1 + s * 2, sy = HEART_TOP + 20 + fall;
                if (sy < FRAME_H - 2) {
                    canvas_set(frame, (uint16_t)sx, (uint16_t)sy, palette_colour(pal, 'R'));
                    canvas_set(frame, (uint16_t)sx, (uint16_t)(sy + 1), palette_colour(pal, 'o'));
                }
            }
        }
        draw_heart(frame, pal, ox, pose, grow);
        if (t >= 20) text_draw_centred(frame, build.font, "Velmora", ox + FRAME_W / 2, 104, palette_colour(pal, 'g'));
        if (t >= 23)
            text_draw_centred(frame, build.font, "Bring the two halves together.", ox + FRAME_W / 2, 120,
                              palette_colour(pal, 'l'));
    });
}

Canvas* ending_draw(ContentBuild& build)
{
    const Palette& pal = build.palette;
    return video_draw(ENDING_FRAMES, [&](Canvas* frame, int ox, int t) {
        draw_sky(frame, pal, ox, t);
        HeartPose pose;
        pose.crack = 1.0f;
        int grow = 0;
        if (t < 10) {
            // The halves drift in from where the intro left them.
            int k = 9 - t;
            pose.split = k * k / 3 + k;
            pose.drop_left = k / 2;
            pose.drop_right = k / 2;
        } else if (t < 14) {
            pose.sealed = (t - 9) / 4.0f;
            draw_sparkle(frame, pal, ox + FRAME_W / 2 + (t % 2 ? 3 : -3), HEART_TOP + (t - 10) * 14, false);
        } else {
            pose.sealed = 1.0f;
            pose.flash = t < 16;
            grow = t < 16 ? 2 : beat(t);
            // Sparkles wheel round the mended heart.
            for (int s = 0; s < 6; s++) {
                double angle = (s / 6.0 + t / 24.0) * 2.0 * 3.14159265358979;
                int sx = ox + FRAME_W / 2 + (int)std::lround(std::cos(angle) * 48);
                int sy = HEART_TOP + 28 + (int)std::lround(std::sin(angle) * 36);
                draw_sparkle(frame, pal, sx, sy, (s + t) % 3 == 0);
            }
        }
        draw_heart(frame, pal, ox, pose, grow);
        if (t >= 18) text_draw_centred(frame, build.font, "Whole again.", ox + FRAME_W / 2, 104, palette_colour(pal, 'g'));
        if (t >= 22)
            text_draw_centred(frame, build.font, "Thank you for playing.", ox + FRAME_W / 2, 120,
                              palette_colour(pal, 'l'));
    });
}

void write_video(ContentBuild& build, const std::string& name)
{
    Canvas* strip = video_strip(build, name);
    // The game plays whole 256 x 144 frames, at most 255 of them.
    std::vector<uint8_t> bytes;
    if (strip->height == FRAME_H && strip->width % FRAME_W == 0) bytes = video_encode(strip);
    if (bytes.empty())
        content_fail(build, "videos/" + name + ": needs 1 to 255 frames of 256 x 144 side by side");
    else
        content_write(build, "videos/" + name + ".vid", bytes);
    canvas_free(strip);
}

}  // namespace

Canvas* video_strip(ContentBuild& build, const std::string& name)
{
    Canvas* strip = content_picture(build, "videos/" + name);
    if (strip) return strip;
    return name == "end" ? ending_draw(build) : intro_draw(build);
}

void build_videos(ContentBuild& build)
{
    write_video(build, "start");
    write_video(build, "end");
}
