/*
 * Writes videos to a temporary directory, plays them through the entity and compares what is drawn
 * with the strip they were made from. A strip holds the frames side by side, and a pixel's colour
 * names its place in it, so a wrong frame or a shifted pixel shows. Files are encoded from such
 * strips, then used whole or with bytes changed, cut off or added. Update passes advance the
 * animation and read further frames, and the action comes from the last frame on.
 */
#include "scene/video.h"

#include "core/files.h"

#include "scene/engine_frames.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace scene_actions;

// Pixel (x, y) of a strip: a colour that names its column and row.
uint32_t strip_colour(uint32_t x, uint32_t y) { return 0xFF000000u | (x << 8) | y; }

class Videos : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        actions_run = 0;
    }
    static Canvas* strip(uint32_t frames)
    {
        Canvas* canvas = canvas_new(size_make(VIDEO_FRAME_WIDTH * frames, VIDEO_FRAME_HEIGHT));
        for (uint32_t y = 0; y < canvas->height; y++)
            for (uint32_t x = 0; x < canvas->width; x++) canvas->pixels[y * canvas->width + x] = strip_colour(x, y);
        return canvas;
    }
    std::string write_video(uint32_t frames)
    {
        Canvas* canvas = strip(frames);
        std::vector<uint8_t> bytes = video_encode(canvas);
        canvas_free(canvas);
        EXPECT_FALSE(bytes.empty());
        // Named by the frame count, so a test can reach the file again, as 3.vid.
        return dir.write(std::to_string(frames) + ".vid", bytes);
    }
    Video* add(const std::string& path, Action action)
    {
        video_add(path.c_str(), action);
        return (Video*)entity_find(TAG_VIDEO);
    }
    std::vector<uint8_t> read(const std::string& path)
    {
        FileBlob* blob = file_read_blob(path.c_str());
        std::vector<uint8_t> bytes(blob->data, blob->data + blob->size);
        blob_free(blob);
        return bytes;
    }
    TempDir dir;
};

TEST_F(Videos, ActsOnEveryUpdateFromTheLastFrameOn)
{
    Video* video = add(write_video(3), count_action);
    ASSERT_EQ(video->animation->length, 3);
    int updates = 0;
    // The action and the last frame are compared as two conditions on each update, so an action
    // that comes late fails as well as an early one.
    while (actions_run == 0 && updates < 100) {
        update();
        updates++;
        // Not before the last frame has begun.
        EXPECT_EQ(actions_run > 0, video->animation->index == 2) << "update " << updates;
    }
    // The last frame begins after two advances of 125 ms at 60 Hz.
    EXPECT_GE(updates, 15);
    // 125 ms is 7.5 updates of 16.67 ms, so two advances take 15 or 16 updates, depending on
    // whether the half update is carried over.
    EXPECT_LE(updates, 16);
    // The video does not end itself: it stays on the last frame and acts again on each update
    // until something removes it.
    for (int i = 1; i <= 10; i++) {
        update();
        EXPECT_EQ(actions_run, 1 + i);
        EXPECT_EQ(video->animation->index, 2);
    }
}

struct FrameCountCase {
    uint8_t frames;
    int acts_on;  // update of the first action
};

TEST_F(Videos, TheFileGivesTheFrames)
{
    // A file of no frames: the action comes at once.
    const FrameCountCase cases[] = {{1, 1}, {2, 8}, {0, 1}};
    // One frame is already the last, so the first update acts. With two, the 125 ms of the first
    // run out during the eighth update, as 8 * 16.67 is 133 ms.
    for (const FrameCountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames");
        start(60);
        actions_run = 0;
        std::string path = c.frames ? write_video(c.frames)
                                    : dir.write("none.vid", {'V', 'V', 'I', 'D', 0, 1, 144, 0, 0, 0});
        Video* video = add(path, count_action);
        EXPECT_EQ(video->animation->length, c.frames);
        for (int i = 1; i < c.acts_on; i++) update();
        EXPECT_EQ(actions_run, 0);
        update();
        EXPECT_EQ(actions_run, 1);
    }
}

// What is not a video plays as none: the action at once, nothing drawn.
TEST_F(Videos, NoVideoActsAtOnceAndDrawsNothing)
{
    std::vector<uint8_t> whole = read(write_video(2));
    std::vector<uint8_t> other_size = whole;
    other_size[6] = 100;  // frames 256 x 100
    // The last case keeps 7 of the 10 bytes that come before the first frame, so even the header
    // can't be read whole.
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", dir.file("missing.vid")},
        {"a .px picture", dir.write("raw.px", {0, 1, 144, 0})},
        {"frames of another size", dir.write("other.vid", other_size)},
        {"cut in its header", dir.write("short.vid", std::vector<uint8_t>(whole.begin(), whole.begin() + 7))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(60);
        actions_run = 0;
        Canvas* screen = add_screen();
        Video* video = add(c.path, count_action);
        update();
        EXPECT_EQ(actions_run, 1);
        video_draw(video);
        for (uint16_t x = 0; x < screen->width; x += 15) EXPECT_EQ(canvas_get(screen, x, 72), 0u);
        EXPECT_FALSE(video_check(c.path.c_str()));
        EXPECT_EQ(video_load(c.path.c_str()), nullptr);
    }
}

TEST_F(Videos, DrawsTheCurrentFrameCentred)
{
    Canvas* screen = add_screen();
    Video* video = add(write_video(3), nullptr);
    for (uint8_t frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(testing::Message() << "frame " << (int)frame);
        // The index is set by hand and no update runs, so drawing alone has to bring up the frame
        // asked for.
        video->animation->index = frame;
        screen_draw(renderer.current_screen);
        video_draw(video);
        for (uint16_t x : {0, 100, 255})
            for (uint16_t y : {0, 71, 143})
                EXPECT_EQ(canvas_get(screen, x, y), strip_colour(256u * frame + x, y)) << x << "," << y;
    }
}

// The file is read as it plays: the first frame when the video is added, then
// one frame an update, each decoded to exactly the pixels it was made of.
TEST_F(Videos, DecodesOneFrameAtATimeExactly)
{
    Canvas* screen = add_screen();
    std::string path = write_video(3);
    uint64_t size = read(path).size();
    // Taken after read(), whose bytes would otherwise be counted with those of the playing.
    uint64_t start = file_bytes_read();
    Video* video = add(path, nullptr);
    EXPECT_EQ(video->frames_read, 1);
    EXPECT_LT(file_bytes_read() - start, size) << "the first frame at once, not the others";
    for (int i = 0; i < 40; i++) {
        uint16_t before = video->frames_read;
        update();
        EXPECT_LE(video->frames_read, before + 1) << "update " << i;
        screen_draw(renderer.current_screen);
        video_draw(video);
        uint32_t frame = video->animation->index;
        for (uint16_t x = 0; x < 256; x += 5)
            for (uint16_t y = 0; y < 144; y += 3)
                ASSERT_EQ(canvas_get(screen, x, y), strip_colour(256u * frame + x, y)) << "update " << i;
    }
    EXPECT_EQ(video->animation->index, 2);
    // Has to come before video_load, which reads the file again.
    EXPECT_EQ(file_bytes_read() - start, size) << "the file once";
    Canvas* whole = video_load(path.c_str());
    Canvas* made = strip(3);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(memcmp(whole->pixels, made->pixels, made->byte_size), 0);
    canvas_free(whole);
    canvas_free(made);
}

// A frame whose bytes are damaged or cut short shows nothing, as do the frames
// after it; the ones before play, and the video still ends. The check at the
// start finds a file of the wrong length without inflating anything.
TEST_F(Videos, DamagedFramesShowNothingAndTheVideoStillEnds)
{
    std::vector<uint8_t> whole = read(write_video(3));
    // A 10-byte header is followed by each frame as a 4-byte length, low byte first, and then its
    // data; this is the length of the first frame.
    uint32_t first = whole[10] | (whole[11] << 8) | (whole[12] << 16) | ((uint32_t)whole[13] << 24);
    std::vector<uint8_t> damaged = whole;
    // With first = 500 the second frame's length sits at 514 and its data at 518, and the loop
    // changes the ten bytes 520 to 529. The lengths stay as they were, so the damage shows only
    // when the frame is decoded.
    size_t second = 10 + 4 + first;
    for (size_t i = second + 4 + 2; i < second + 4 + 12; i++) damaged[i] ^= 0x5A;
    // Takes nine bytes from the last frame, which leaves the first two whole.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 9);
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    EXPECT_TRUE(video_check(dir.file("3.vid").c_str()));
    EXPECT_FALSE(video_check(dir.write("cut.vid", cut).c_str()));
    EXPECT_FALSE(video_check(dir.write("longer.vid", longer).c_str()));
    for (const std::vector<uint8_t>* bytes : {&damaged, &cut}) {
        // Empties the pool before bad.vid is written again, so the video of the round before is
        // gone by then.
        start(60);
        actions_run = 0;
        Canvas* screen = add_screen();
        std::string path = dir.write("bad.vid", *bytes);
        EXPECT_EQ(video_load(path.c_str()), nullptr);
        Video* video = add(path, count_action);
        int updates = 0;
        while (actions_run == 0 && updates++ < 100) {
            update();
            screen_draw(renderer.current_screen);
            video_draw(video);
            uint32_t frame = video->animation->index;
            // Damage in frame 1 blanks frame 2 as well, though its own bytes are whole. In the cut
            // file frames 0 and 1 show and only frame 2 is blank.
            uint32_t expect = frame == 0 || (bytes == &cut && frame == 1) ? strip_colour(256u * frame + 9, 9) : 0u;
            ASSERT_EQ(canvas_get(screen, 9, 9), expect) << "frame " << frame;
        }
        EXPECT_EQ(actions_run, 1);
    }
}

TEST_F(Videos, ActionMayClearThePool)
{
    // With one frame the first update acts and destroys the video in the middle of its own update;
    // the second shows that nothing is left to act.
    add(write_video(1), clear_everything);
    update();
    update();
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(entity_total(), 0u);
}

}  // namespace
