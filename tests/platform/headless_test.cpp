#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/keys.h"
#include "core/pool.h"
#include "core/virtual_clock.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "game/host_api.h"
#include "platform/headless/headless.h"
#include "game/state.h"
#include "support/temp_dir.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool has_line(const HeadlessResult& result, const std::string& line)
{
    return std::find(result.log.begin(), result.log.end(), line) != result.log.end();
}

std::string joined(const HeadlessResult& result)
{
    std::string text;
    for (const std::string& line : result.log) text += line + "\n";
    return text;
}

HeadlessScript script_of(std::initializer_list<std::string> lines)
{
    HeadlessScript script;
    std::string error;
    for (const std::string& line : lines)
        EXPECT_TRUE(headless_script_line(script, line.c_str(), &error)) << line << ": " << error;
    return script;
}

// The game's lifetimes need its content, built into the assets beside the build.
class Headless : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists("assets/img/frame.px")) << "the game content is built into assets/";
        // Every run as a first start: no progress from another test.
        setenv("VELMORA_STATE_DIR", state.path().c_str(), 1);
        game = GameRecord{};  // a new start of the program
    }
    void TearDown() override { unsetenv("VELMORA_STATE_DIR"); }
    // The test's own folder, never one another build's tests share: the state
    // folder, and the captures beside what the game writes there.
    TempDir state;
};

TEST_F(Headless, EscapeEndsTheOnlyLifetimeInTheFrameItIsReleased)
{
    HeadlessOptions options;
    HeadlessResult result = headless_run(options, script_of({"30 key escape"}));
    EXPECT_EQ(result.frames, 31u);
    EXPECT_EQ(result.lifetimes, 1u);
    EXPECT_EQ(result.log.front(), "0 start 1") << joined(result);
    EXPECT_TRUE(has_line(result, "30 key-down " + std::to_string(KEY_ESCAPE))) << joined(result);
    EXPECT_TRUE(has_line(result, "30 key-up " + std::to_string(KEY_ESCAPE))) << joined(result);
    EXPECT_TRUE(has_line(result, "30 stop quit")) << joined(result);
    EXPECT_EQ(result.log.back(), "31 exit");
    EXPECT_TRUE(std::any_of(result.log.begin(), result.log.end(),
                            [](const std::string& line) { return line.find(" sound assets/sounds/") != std::string::npos; }))
        << "a lifetime starts with a cue\n" << joined(result);
}

TEST_F(Headless, RestartKeyBeginsAnotherLifetimeAndTheFrameLimitClosesTheWindow)
{
    HeadlessOptions options;
    options.frame_limit = 50;
    HeadlessResult result = headless_run(options, script_of({"20 key r"}));
    EXPECT_EQ(result.frames, 50u);
    EXPECT_EQ(result.lifetimes, 2u);
    EXPECT_TRUE(has_line(result, "20 stop restart")) << joined(result);
    EXPECT_TRUE(has_line(result, "21 start 2")) << joined(result);
    EXPECT_TRUE(has_line(result, "49 close frame-limit")) << joined(result);
    EXPECT_TRUE(has_line(result, "49 stop quit")) << joined(result);
}

// Read from the frame callback: the clock after each frame, and whether the
// screen entity had been through an update pass.
std::vector<uint64_t> clock_after;
std::vector<bool> screen_started;

void watch_frame(uint64_t)
{
    clock_after.push_back(virtual_clock_now_ns());
    bool started = engine.pool && engine.pool->count > 0 && engine.pool->slots[0].started;
    screen_started.push_back(started);
}

TEST_F(Headless, VirtualClockMovesOnePeriodPerFrameAndTheFirstUpdateIsSkipped)
{
    struct Case {
        int hz;
        double frame_ms;
    };
    for (Case c : {Case{144, (double)(1000.0f / 144.0f)}, Case{0, (double)(1000.0f / 60.0f)},
                   Case{1, (double)(1000.0f / 60.0f)}, Case{1000, (double)(1000.0f / 60.0f)}}) {
        clock_after.clear();
        screen_started.clear();
        HeadlessOptions options;
        options.refresh_hz = c.hz;
        options.frame_limit = 5;
        options.after_frame = watch_frame;
        headless_run(options, HeadlessScript{});
        EXPECT_EQ(engine.frame_ms, c.frame_ms) << c.hz << " Hz";
        ASSERT_EQ(clock_after.size(), 5u);
        // The callback runs before the frame's period is added.
        for (size_t i = 1; i < clock_after.size(); i++)
            EXPECT_EQ(clock_after[i] - clock_after[i - 1], (uint64_t)llround(c.frame_ms * 1e6)) << c.hz << " Hz";
        EXPECT_FALSE(screen_started[0]) << "the first update after start is skipped";
        EXPECT_TRUE(screen_started[1]);
    }
}

// The canvas as drawn at the end of one frame, composited over the clear colour.
Canvas* drawn_at_40 = nullptr;

void keep_frame_40(uint64_t frame)
{
    if (frame != 40 || !renderer.current_screen) return;
    Canvas* canvas = renderer.current_screen->canvas;
    drawn_at_40 = canvas_new(size_make(canvas->width, canvas->height));
    for (uint32_t i = 0; i < canvas->pixel_count; i++) {
        uint32_t pixel = canvas->pixels[i];
        // Opaque pixels show as they are; transparent ones show the clear colour.
        drawn_at_40->pixels[i] = (pixel >> 24) == 0xFF ? pixel : (pixel >> 24) == 0 ? (renderer.clear_colour | 0xFF000000u) : 0;
    }
}

TEST_F(Headless, CaptureIsThePictureDrawnTheFrameBeforeAtOneOrAtDisplayScale)
{
    std::string one = state.file("headless_one.png");
    std::string full = state.file("headless_full.png");
    for (bool display : {false, true}) {
        HeadlessOptions options;
        options.width = 1920;
        options.height = 1080;
        options.frame_limit = 42;
        options.capture_display = display;
        options.after_frame = keep_frame_40;
        std::string path = display ? full : one;
        HeadlessResult result = headless_run(options, script_of({("41 capture " + path).c_str()}));
        ASSERT_TRUE(result.captures_written);
        EXPECT_TRUE(has_line(result, "41 capture " + path + (display ? " 1920x1080" : " 274x154"))) << joined(result);
        ASSERT_NE(drawn_at_40, nullptr);

        int w = 0, h = 0, n = 0;
        unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(png, nullptr) << path;
        const int scale = display ? 7 : 1, border = display ? 1 : 0;
        ASSERT_EQ(w, display ? 1920 : 274);
        ASSERT_EQ(h, display ? 1080 : 154);
        int wrong = 0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                const unsigned char* p = png + ((size_t)y * w + x) * 3;
                uint32_t got = p[0] | p[1] << 8 | p[2] << 16;
                uint32_t expected = renderer.clear_colour & 0xFFFFFF;
                int col = (x - border) / scale, row = (y - border) / scale;
                if (x >= border && y >= border && col < 274 && row < 154)
                    expected = drawn_at_40->pixels[col + row * 274] & 0xFFFFFF;
                if (got != expected && wrong++ < 5)
                    ADD_FAILURE() << path << " pixel (" << x << ", " << y << "): expected " << std::hex << expected
                                  << ", got " << got;
            }
        }
        EXPECT_EQ(wrong, 0);
        stbi_image_free(png);
        canvas_free(drawn_at_40);
        drawn_at_40 = nullptr;
    }
}

// A box of a capture's rows and columns, edges included.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// The pixels of the gold the keys and the muted mark are drawn in, in a box
// of a capture; -1 when it cannot be read.
int gold_pixels(const std::string& path, const Box& box)
{
    int w = 0, h = 0, n = 0, gold = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!pixels) return -1;
    for (int y = box.top; y <= box.bottom && y < h; y++)
        for (int x = box.left; x <= box.right && x < w; x++) {
            const unsigned char* p = pixels + ((size_t)y * w + x) * 3;
            gold += p[0] == 0xF4 && p[1] == 0xC4 && p[2] == 0x5A;
        }
    stbi_image_free(pixels);
    return gold;
}

// The left card right of the level's name, where the muted mark sits, in a
// one-pixel-per-canvas-pixel capture at 1280 x 720.
const Box MARK_CORNER = {55, 72, 66, 85};

TEST_F(Headless, MMutesEveryCueUntilPressedAgainAndTheLeftCardShowsIt)
{
    std::string muted_shot = state.file("headless_muted.png");
    std::string sound_shot = state.file("headless_sound.png");
    HeadlessOptions options;
    options.frame_limit = 4000;
    HeadlessResult result = headless_run(options, script_of({
        "5 key m", "until level 1", "+40 capture " + muted_shot, "+1 key m", "+2 capture " + sound_shot,
        "+1 key r", "until level 1", "+5 key escape",
    }));
    // Every line after the muted note until the unmuted one: no cue.
    bool muted = false, cue_while_muted = false, cue_after = false, stopped = false;
    for (const std::string& line : result.log) {
        if (line.find(" muted") != std::string::npos && line.find("unmuted") == std::string::npos) muted = true;
        else if (line.find(" unmuted") != std::string::npos) muted = false;
        else if (line.find(" sound-stop") != std::string::npos) stopped = true;
        else if (line.find(" sound ") != std::string::npos) (muted ? cue_while_muted : cue_after) = true;
    }
    EXPECT_TRUE(has_line(result, "5 muted")) << joined(result);
    EXPECT_TRUE(stopped) << "muting stops the cue playing\n" << joined(result);
    EXPECT_FALSE(cue_while_muted) << joined(result);
    EXPECT_TRUE(cue_after) << "the level's cue after unmuting\n" << joined(result);
    EXPECT_GT(gold_pixels(muted_shot, MARK_CORNER), 8) << "the mark shows while muted";
    EXPECT_EQ(gold_pixels(sound_shot, MARK_CORNER), 0) << "and goes with the sound back";
}

// The pixels of a capture that are not black.
int lit_pixels(const std::string& path)
{
    int w = 0, h = 0, n = 0, lit = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 3);
    for (size_t i = 0; png && i < (size_t)w * h * 3; i += 3) lit += png[i] || png[i + 1] || png[i + 2];
    stbi_image_free(png);
    return png ? lit : -1;
}

// While the curtain covers the view nothing shows through it: not the card's
// key lines nor the muted mark, which the game draws over the frame picture.
TEST_F(Headless, TheCurtainHidesTheLinesAndMarkTheGameDrawsOnTheCards)
{
    std::string level_shot = state.file("curtain_level.png");
    std::string menu_shot = state.file("curtain_menu.png");
    HeadlessOptions options;
    options.frame_limit = 4000;
    game_start_at_level(1);
    HeadlessResult result = headless_run(options, script_of({
        "until rest", "+1 key m", "+1 key r", "until level 1", "+1 capture " + level_shot,
        "until rest", "+1 key enter", "until menu", "+1 capture " + menu_shot, "+1 key m", "+1 key escape",
    }));
    EXPECT_NE(joined(result).find(" menu\n"), std::string::npos) << "Enter opened the menu\n" << joined(result);
    EXPECT_EQ(lit_pixels(level_shot), 0) << "the level's opening curtain";
    EXPECT_EQ(lit_pixels(menu_shot), 0) << "the menu's opening curtain";
}

// The rows and columns where two captures differ, as a box; empty when equal.
Box differing(const std::string& a_path, const std::string& b_path)
{
    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* a = stbi_load(a_path.c_str(), &w, &h, &n, 3);
    unsigned char* b = stbi_load(b_path.c_str(), &w2, &h2, &n, 3);
    Box box;
    for (int y = 0; a && b && w == w2 && h == h2 && y < h; y++)
        for (int x = 0; x < w; x++)
            if (memcmp(a + ((size_t)y * w + x) * 3, b + ((size_t)y * w + x) * 3, 3) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    stbi_image_free(a);
    stbi_image_free(b);
    return box;
}

// At rest on a level the display is left alone but for the hearts' own
// two-picture loop (a picture every 125 ms, 7.5 frames at 60 Hz); a key's
// glide then shows a new picture every frame. The captures of frames that
// showed nothing new are the picture shown before them.
std::vector<bool> frame_new;
bool at_rest_seen = false;

TEST_F(Headless, AtRestOnlyTheHeartsLoopShowsNewPictures)
{
    std::string before = state.file("rest_before.png"), rested = state.file("rest_rested.png");
    frame_new.clear();
    at_rest_seen = false;
    HeadlessOptions options;
    options.frame_limit = 4000;
    options.after_frame = [](uint64_t) {
        at_rest_seen = at_rest_seen || game_at_rest();
        if (at_rest_seen) frame_new.push_back(game_frame_changed());
    };
    game_start_at_level(1);
    HeadlessResult result = headless_run(options, script_of({"until rest", "+240 key left", "+1 key escape"}));
    ASSERT_GE(frame_new.size(), 241u) << joined(result);
    int shown = 0;
    for (size_t k = 0; k < 240; k++) shown += frame_new[k];
    EXPECT_GE(shown, 30) << "the hearts' loop shows at rest";
    EXPECT_LE(shown, 34) << "and nothing else does";
    EXPECT_LT(result.pictures, result.frames);
    EXPECT_TRUE(has_line(result, std::to_string(result.frames) + " pictures " + std::to_string(result.pictures)))
        << joined(result);
    // A shown frame followed by a rested one; "until rest" acts in the frame
    // after the first one seen at rest, frame_new[1].
    size_t k = 2;
    while (k + 1 < 240 && !(frame_new[k] && !frame_new[k + 1])) k++;
    ASSERT_LT(k + 1, 240u);
    result = {};
    frame_new.clear();
    at_rest_seen = false;
    game_start_at_level(1);
    result = headless_run(options, script_of({"until rest", "+" + std::to_string(k - 1) + " capture " + before,
                                              "+1 capture " + rested, "+1 key escape"}));
    EXPECT_TRUE(differing(before, rested).right < 0) << "a rested frame shows what was shown";
}


// The controls card's lines that follow the host: each case changes one thing
// from the card of a QWERTY desktop, whose host says nothing of Escape, and
// only the lines it names on the right card change.
TEST_F(Headless, TheControlsCardNamesTheKeysAndWhatEscapeDoesAsTheHostSays)
{
    struct Case {
        const char* labels;
        const char* escape;
        int top, bottom; // the rows that may change; -1: none does
    } cases[] = {
        {"ZQSDW", nullptr, 33, 53},  // "WASD: move" and "Z: undo" as AZERTY labels them
        {"WASDZ", "pause", 122, 133}, // "Esc: pause", centred anew, as in a web page
        {"WASDZ", "quit", -1, -1},   // the desktop's word, said or not
    };
    std::string desktop = state.file("headless_desktop.png");
    std::vector<std::string> shots = {desktop};
    for (size_t i = 1; i <= std::size(cases); i++)
        shots.push_back(state.file("headless_" + std::to_string(i) + ".png"));
    for (size_t i = 0; i < shots.size(); i++) {
        game_set_key_labels(i == 0 ? "WASDZ" : cases[i - 1].labels);
        game_set_escape_word(i == 0 ? nullptr : cases[i - 1].escape);
        HeadlessOptions options;
        options.frame_limit = 4000;
        game_start_at_level(1);
        headless_run(options, script_of({"until rest", "+1 capture " + shots[i], "+1 key escape"}));
    }
    game_set_key_labels("WASDZ");
    game_set_escape_word(nullptr);
    for (size_t i = 1; i < shots.size(); i++) {
        const Case& c = cases[i - 1];
        Box box = differing(desktop, shots[i]);
        if (c.top < 0) {
            EXPECT_LT(box.right, 0) << c.escape;
            continue;
        }
        ASSERT_GE(box.right, 0) << "drawn: " << c.labels << " " << (c.escape ? c.escape : "");
        EXPECT_GE(box.left, 190);
        EXPECT_LE(box.right, 250);
        EXPECT_GE(box.top, c.top);
        EXPECT_LE(box.bottom, c.bottom);
        // The keys stay gold, on either card.
        EXPECT_GT(gold_pixels(desktop, box), 10);
        EXPECT_GT(gold_pixels(shots[i], box), 10);
    }
}

TEST(HeadlessScript, ReadsFramesVerbsAndKeyNames)
{
    HeadlessScript script;
    std::string error;
    const char* text =
        "# a comment\n"
        "\n"
        "5 key escape\n"
        "6 down left   # held\n"
        "9 up left\n"
        "10 key R\n"
        "11 key 65\n"
        "12 close\n"
        "13 capture shot.png\n";
    ASSERT_TRUE(headless_script_parse(script, text, &error)) << error;
    ASSERT_EQ(script.events.size(), 7u);
    struct Expected {
        uint64_t frame;
        ScriptVerb verb;
        uint32_t code;
    };
    const Expected expected[] = {
        {5, ScriptVerb::Key, KEY_ESCAPE}, {6, ScriptVerb::Down, KEY_LEFT}, {9, ScriptVerb::Up, KEY_LEFT},
        {10, ScriptVerb::Key, key_of_letter('r')}, {11, ScriptVerb::Key, key_of_letter('a')}, {12, ScriptVerb::Close, 0}, {13, ScriptVerb::Capture, 0},
    };
    for (size_t i = 0; i < script.events.size(); i++) {
        EXPECT_EQ(script.events[i].frame, expected[i].frame) << "event " << i;
        EXPECT_EQ(script.events[i].verb, expected[i].verb) << "event " << i;
        EXPECT_EQ(script.events[i].code, expected[i].code) << "event " << i;
    }
    EXPECT_EQ(script.events[6].path, "shot.png");
}

TEST(HeadlessScript, RejectsBadLinesSayingWhy)
{
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"key escape", "frame number"},   {"-3 key escape", "frame number"}, {"5", "verb"},
        {"5 jump", "unknown verb"},       {"5 key", "one key name"},         {"5 key nosuchkey", "unknown key"},
        {"5 key 256", "unknown key"},     {"5 close now", "takes nothing"},  {"5 capture", "one file name"},
    };
    for (const Case& c : cases) {
        HeadlessScript script;
        std::string error;
        EXPECT_FALSE(headless_script_line(script, c.line, &error)) << c.line;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << ": " << error;
        EXPECT_TRUE(script.events.empty()) << c.line;
    }
    HeadlessScript script;
    std::string error;
    EXPECT_FALSE(headless_script_parse(script, "1 key up\n2 key sideways\n", &error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

}  // namespace
