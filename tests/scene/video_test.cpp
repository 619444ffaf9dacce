#include "scene/video.h"

#include "core/files.h"

#include "scene/engine_frames.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int actions_run = 0;
void count_action() { actions_run++; }
void clear_everything()
{
    actions_run++;
    entity_destroy_all();
}

// Pixel (x, y) of a strip: a colour that names its column and row.
uint32_t strip_colour(uint32_t x, uint32_t y) { return 0xFF000000u | (x << 8) | y; }

class Videos : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        actions_run = 0;
    }
    std::string write_strip(uint16_t width, uint16_t height)
    {
        std::vector<uint8_t> bytes = {(uint8_t)width, (uint8_t)(width >> 8), (uint8_t)height, (uint8_t)(height >> 8)};
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++) {
                uint32_t c = strip_colour(x, y);
                for (int b = 0; b < 4; b++) bytes.push_back((uint8_t)(c >> (8 * b)));
            }
        return dir.write(std::to_string(width) + ".px", bytes);
    }
    Video* add(const std::string& path, Action action)
    {
        video_add(path.c_str(), action);
        return (Video*)entity_find(TAG_VIDEO);
    }
    TempDir dir;
};

TEST_F(Videos, ActsOnEveryUpdateFromTheLastFrameOn)
{
    Video* video = add(write_strip(768, 2), count_action);
    ASSERT_EQ(video->animation->length, 3);
    int updates = 0;
    while (actions_run == 0 && updates < 100) {
        update();
        updates++;
        // Not before the last frame has begun.
        EXPECT_EQ(actions_run > 0, video->animation->index == 2) << "update " << updates;
    }
    // The last frame begins after two advances of 125 ms at 60 Hz.
    EXPECT_GE(updates, 15);
    EXPECT_LE(updates, 16);
    for (int i = 1; i <= 10; i++) {
        update();
        EXPECT_EQ(actions_run, 1 + i);
        EXPECT_EQ(video->animation->index, 2);
    }
}

struct FrameCountCase {
    uint16_t width;
    uint8_t frames;
    int acts_on;  // update of the first action
};

TEST_F(Videos, StripWidthGivesTheFrames)
{
    // 600 wide: two frames and 88 unused columns. Narrower than a frame: no
    // frame at all, and the action comes at once.
    const FrameCountCase cases[] = {{256, 1, 1}, {600, 2, 8}, {100, 0, 1}};
    for (const FrameCountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "strip " << c.width << " wide");
        start(60);
        actions_run = 0;
        Video* video = add(write_strip(c.width, 1), count_action);
        EXPECT_EQ(video->animation->length, c.frames);
        for (int i = 1; i < c.acts_on; i++) update();
        EXPECT_EQ(actions_run, 0);
        update();
        EXPECT_EQ(actions_run, 1);
    }
}

TEST_F(Videos, MissingStripActsAtOnceAndDrawsNothing)
{
    Canvas* screen = add_screen();
    Video* video = add(dir.file("missing.px"), count_action);
    update();
    EXPECT_EQ(actions_run, 1);
    video_draw(video);
    for (uint16_t x = 0; x < screen->width; x += 15) EXPECT_EQ(canvas_get(screen, x, 72), 0u);
}

TEST_F(Videos, DrawsTheCurrentFrameCentred)
{
    Canvas* screen = add_screen();
    Video* video = add(write_strip(768, 144), nullptr);
    for (uint8_t frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(testing::Message() << "frame " << (int)frame);
        video->animation->index = frame;
        screen_draw(current_screen);
        video_draw(video);
        for (uint16_t x : {0, 100, 255})
            for (uint16_t y : {0, 71, 143})
                EXPECT_EQ(canvas_get(screen, x, y), strip_colour(256u * frame + x, y)) << x << "," << y;
    }
}

// The strip is read as it plays: the first frame when the video is added, the
// next ones in pieces over the updates before they show, and never the columns
// right of the last whole frame; every frame shows exactly the file's pixels.
TEST_F(Videos, ReadsTheStripAsItPlaysAndOnlyTheFramesItShows)
{
    Canvas* screen = add_screen();
    std::string path = write_strip(600, 150);  // two frames, 88 columns and 6 rows never shown
    const uint64_t frame_bytes = 256u * 144u * 4u;
    uint64_t start = file_bytes_read();
    Video* video = add(path, nullptr);
    EXPECT_EQ(file_bytes_read() - start, PX_HEADER_BYTES + frame_bytes) << "the first frame at once";
    update();
    EXPECT_LT(file_bytes_read() - start, PX_HEADER_BYTES + 2 * frame_bytes) << "the second in pieces";
    for (int i = 0; i < 20; i++) {
        update();
        screen_draw(current_screen);
        video_draw(video);
        uint32_t frame = video->animation->index;
        for (uint16_t x : {0, 131, 255})
            for (uint16_t y : {0, 99, 143})
                ASSERT_EQ(canvas_get(screen, x, y), strip_colour(256u * frame + x, y)) << "update " << i;
    }
    EXPECT_EQ(video->animation->index, 1);
    EXPECT_EQ(file_bytes_read() - start, PX_HEADER_BYTES + 2 * frame_bytes) << "only what the frames show";
}

TEST_F(Videos, ActionMayClearThePool)
{
    add(write_strip(256, 1), clear_everything);
    update();
    update();
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(entity_total(), 0u);
}

}  // namespace
