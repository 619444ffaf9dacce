#include "graphics/anim.h"

#include "core/engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const uint8_t FRAMES[] = {4, 5, 6};
const uint8_t OTHER[] = {9, 8, 7};

// Every tick adds 25 ms of game time, a float-exact step.
class Anim : public testing::Test {
protected:
    void SetUp() override
    {
        saved_frame_ms = engine.frame_ms;
        engine.frame_ms = BASE_FRAME_MS;
        engine.frame_scale = 1.5;
        ASSERT_EQ((float)frame_step_ms(), 25.0f);
    }
    void TearDown() override
    {
        engine.frame_ms = saved_frame_ms;
        engine.frame_scale = 1.0;
        anim_free(anim);
    }
    Animation* make(uint16_t duration, const uint8_t* sequence, uint8_t length)
    {
        anim = anim_new(duration);
        anim_set(anim, sequence, length);
        return anim;
    }
    Animation* anim = nullptr;
    double saved_frame_ms = 0;
};

struct TickCase {
    uint16_t duration;
    uint8_t length;
    std::vector<int> index;  // after each tick
    std::vector<bool> last;  // on_last_frame after each tick
};

TEST_F(Anim, AdvancesStrictlyAfterTheDurationAndCarriesTheSurplus)
{
    const TickCase cases[] = {
        // 25, 50, 75 -> 15, 40, 65 -> 5, 30, 55, 80 -> 20: the surplus shortens
        // the next frame; at most one frame per tick.
        {60, 3, {0, 0, 1, 1, 2, 2, 2, 0}, {false, false, false, false, true, true, true, false}},
        // Exactly the duration does not advance.
        {50, 3, {0, 0, 1, 1, 2, 2, 0}, {false, false, false, false, true, true, false}},
        // A one-entry sequence is always on its last frame.
        {50, 1, {0, 0, 0, 0}, {true, true, true, true}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " length " << (int)c.length);
        anim_free(anim);
        make(c.duration, FRAMES, c.length);
        for (size_t i = 0; i < c.index.size(); i++) {
            anim_tick(anim);
            EXPECT_EQ(anim->index, c.index[i]) << "tick " << i + 1;
            EXPECT_EQ(anim->on_last_frame, c.last[i]) << "tick " << i + 1;
        }
    }
}

TEST_F(Anim, ShorterSequenceRestartsAndSpendsAFrameOnTheReset)
{
    make(50, FRAMES, 3);
    anim->index = 2;
    anim->elapsed = 10;
    anim_set(anim, OTHER, 1);
    anim_tick(anim);
    EXPECT_EQ(anim->index, 0);
    EXPECT_FLOAT_EQ(anim->elapsed, 10 + 25 - 50);
    EXPECT_TRUE(anim->on_last_frame);

    // With no entries the time keeps falling and nothing is ever the last frame.
    anim_set(anim, nullptr, 0);
    anim_tick(anim);
    anim_tick(anim);
    EXPECT_EQ(anim->index, 0);
    EXPECT_FLOAT_EQ(anim->elapsed, -15 + 2 * (25 - 50));
    EXPECT_FALSE(anim->on_last_frame);
    // A sequence set now advances only once the time has climbed back over 50.
    anim_set(anim, FRAMES, 3);
    int ticks = 0;
    while (anim->index == 0 && ticks < 100) {
        anim_tick(anim);
        ticks++;
    }
    EXPECT_EQ(ticks, 5);  // -65 + 5 * 25 = 60, the first time over 50
}

TEST_F(Anim, QueuedSequenceTakesOverOnlyAtAWrapByAnAdvance)
{
    make(50, FRAMES, 2);
    anim_queue(anim, OTHER, 3);
    // The reset of an index beyond the end is no wrap.
    anim->index = 5;
    anim_tick(anim);
    EXPECT_EQ(anim->sequence, FRAMES);
    // Two frames on, the advance from the last entry wraps and takes the queue.
    anim_step(anim);
    EXPECT_EQ(anim->sequence, FRAMES);
    EXPECT_TRUE(anim->on_last_frame);
    anim_step(anim);
    EXPECT_EQ(anim->sequence, OTHER);
    EXPECT_EQ(anim->length, 3);
    EXPECT_EQ(anim->index, 0);
    EXPECT_EQ(anim->next_sequence, nullptr);
    EXPECT_EQ(anim->next_length, 3);
    EXPECT_FALSE(anim->on_last_frame);
}

TEST_F(Anim, StoppedChangesNothing)
{
    make(50, FRAMES, 3);
    anim_step(anim);
    anim_step(anim);
    anim->elapsed = 30;
    anim->stopped = true;
    for (int i = 0; i < 5; i++) {
        anim_tick(anim);
        anim_step(anim);
    }
    EXPECT_EQ(anim->index, 2);
    EXPECT_EQ(anim->elapsed, 30.0f);
    EXPECT_TRUE(anim->on_last_frame);
}

struct CellCase {
    uint8_t frame;
    uint32_t sheet_width;
    uint32_t cell_w, cell_h;
    Rect expected;
};

TEST_F(Anim, CellIsCountedRowByRowFromTheTopLeft)
{
    const CellCase cases[] = {
        {7, 30, 10, 10, {10, 20, 10, 10}},
        {3, 2560, 256, 144, {768, 0, 256, 144}},
        {0, 20, 10, 10, {0, 0, 10, 10}},
        {2, 25, 10, 10, {0, 10, 10, 10}},  // the partial third column is no cell
        {2, 6, 10, 10, {0, 20, 10, 10}},   // narrower than a cell: one column
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << (int)c.frame << " of a sheet " << c.sheet_width << " wide");
        const uint8_t sequence[] = {c.frame};
        Animation* cell_anim = anim_new(125);
        anim_set(cell_anim, sequence, 1);
        Rect r = anim_cell(cell_anim, c.sheet_width, size_make(c.cell_w, c.cell_h));
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
        anim_free(cell_anim);
    }
}

}  // namespace
