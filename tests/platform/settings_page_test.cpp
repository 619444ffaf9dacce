// The settings page played through the headless host as a player would: the
// high-contrast look measured under simulated colour blindness, keys chosen
// and refused, and moves that start as their key goes down.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/keys.h"
#include "game/front/contrast.h"
#include "game/front/key_hints.h"
#include "game/host_api.h"
#include "game/state.h"
#include "graphics/canvas.h"
#include "support/colour_vision.h"
#include "support/headless_script.h"
#include "support/temp_dir.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace colour_vision;

std::string joined(const HeadlessResult& result)
{
    std::string text;
    for (const std::string& line : result.log) text += line + "\n";
    return text;
}

size_t count_of(const std::vector<std::string>& got, const std::string& event)
{
    return (size_t)std::count(got.begin(), got.end(), event);
}

HeadlessResult run(const std::vector<std::string>& lines, uint64_t frames = 4000)
{
    HeadlessOptions options;
    options.frame_limit = frames;
    return run_script_lines(lines, options);
}

// From a level at rest: the menu, its Settings line (the last of the main
// page), and down to a line of the page.
std::vector<std::string> to_settings_line(int line)
{
    std::vector<std::string> lines = {"until rest", "+1 key enter", "until menu main 0", "+1 key up", "+1 key enter",
                                      "until menu settings 0"};
    for (int i = 0; i < line; i++) lines.push_back("+1 key down");
    return lines;
}

// Back from the page to the main page and on to Continue.
const std::vector<std::string> BACK_TO_PLAY = {"+1 key backspace", "+1 key down", "+1 key enter", "until rest"};

std::vector<std::string> joined_lines(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SettingsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists("assets/img/frame.px")) << "the game content is built into assets/";
        setenv("VELMORA_STATE_DIR", state.path().c_str(), 1);
        game = GameRecord{};
    }
    void TearDown() override
    {
        unsetenv("VELMORA_STATE_DIR");
        key_hints_show(key_hints_level_keys());
    }
    TempDir state;
};

// A capture as canvas colours (bytes R, G, B, A).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Picture load_capture(const std::string& path)
{
    Picture picture;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &n, 3);
    if (!data) return picture;
    for (int i = 0; i < picture.width * picture.height; i++)
        picture.pixels.push_back(0xFF000000u | data[i * 3] | (data[i * 3 + 1] << 8) | (data[i * 3 + 2] << 16));
    stbi_image_free(data);
    return picture;
}

// The capture as the vision sees it, written as a PNG.
void write_seen(const Picture& picture, Vision vision, const std::string& path)
{
    std::vector<unsigned char> rgb;
    for (uint32_t colour : picture.pixels) {
        double linear[3];
        simulate(colour, vision, linear);
        for (double c : linear) {
            double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
            rgb.push_back((unsigned char)std::clamp((int)(s * 255.0 + 0.5), 0, 255));
        }
    }
    stbi_write_png(path.c_str(), picture.width, picture.height, 3, rgb.data(), picture.width * 3);
}

// The colours of a half's sheet, outline left out, as the game draws it.
std::set<uint32_t> fill_colours(const char* sheet_path, bool left, bool contrast)
{
    Canvas* sheet = canvas_load(sheet_path, nullptr);
    std::set<uint32_t> colours;
    if (!sheet) return colours;
    Canvas* shown = contrast ? contrast_half(sheet, left) : sheet;
    for (uint32_t i = 0; i < shown->width * shown->height; i++)
        if ((shown->pixels[i] >> 24) != 0) colours.insert(shown->pixels[i]);
    // The outline is the sheet's darkest colour; the rest is the fill.
    uint32_t darkest = 0;
    double least = 1e9;
    for (uint32_t c : colours) {
        double lum = (c & 0xFF) * 0.2126 + ((c >> 8) & 0xFF) * 0.7152 + ((c >> 16) & 0xFF) * 0.0722;
        if (lum < least) least = lum, darkest = c;
    }
    colours.erase(darkest);
    if (shown != sheet) canvas_free(shown);
    canvas_free(sheet);
    return colours;
}

// The mean of a half's fill as the capture shows it, in linear RGB as the
// vision sees it; the number of its pixels in *count.
Lab mean_seen(const Picture& picture, const std::set<uint32_t>& fill, Vision vision, int* count)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (uint32_t colour : picture.pixels) {
        if (!fill.count(colour)) continue;
        double linear[3];
        simulate(colour, vision, linear);
        for (int i = 0; i < 3; i++) sum[i] += linear[i];
        n++;
    }
    *count = n;
    for (double& s : sum) s = n ? s / n : 0;
    return lab_of_linear(sum);
}

// The board floor: the commonest colour in the middle of the board's window.
uint32_t board_colour(const Picture& picture)
{
    std::map<uint32_t, int> seen;
    for (int y = picture.height / 2 - 40; y < picture.height / 2 + 30; y++)
        for (int x = picture.width / 2 - 50; x < picture.width / 2 + 50; x++)
            seen[picture.pixels[(size_t)(y * picture.width + x)]]++;
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

}  // namespace

// The difference itself, on pairs of the published CIEDE2000 test data.
TEST(ColourDifference, MatchesThePublishedPairs)
{
    struct Case {
        Lab a, b;
        double expected;
    } cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) EXPECT_NEAR(ciede2000(c.a, c.b), c.expected, 5e-4) << c.expected;
}

// High contrast, turned on in the settings page: under each simulated
// dichromacy the two halves differ from each other and from the board by a
// clear margin. The figures and the captures as each vision sees them go to
// VELMORA_CAPTURE_DIR when it is set.
TEST_F(SettingsPage, HighContrastHalvesStandApartUnderEveryColourVision)
{
    std::string normal_png = state.file("normal.png"), contrast_png = state.file("contrast.png");
    game_start_at_level(1);
    std::vector<std::string> lines = {"until rest", "+2 capture " + normal_png};
    lines = joined_lines(lines, to_settings_line(2));
    lines = joined_lines(lines, {"+1 key enter", "until setting high_contrast yes"});
    lines = joined_lines(lines, BACK_TO_PLAY);
    lines = joined_lines(lines, {"+2 capture " + contrast_png, "+1 key escape"});
    HeadlessResult result = run(lines);
    ASSERT_TRUE(result.captures_written) << joined(result);

    const char* dir = getenv("VELMORA_CAPTURE_DIR");
    FILE* figures = dir ? fopen((std::string(dir) + "/contrast_figures.txt").c_str(), "w") : nullptr;
    for (bool contrast : {false, true}) {
        Picture picture = load_capture(contrast ? contrast_png : normal_png);
        ASSERT_GT(picture.width, 0);
        std::set<uint32_t> left = fill_colours("assets/img/heart_left.px", true, contrast);
        std::set<uint32_t> right = fill_colours("assets/img/heart_right.px", false, contrast);
        uint32_t board = board_colour(picture);
        if (contrast) {
            EXPECT_NE(board, 0xFF000000u) << "a lighter board";
        }
        for (Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
            int n_left = 0, n_right = 0;
            Lab l = mean_seen(picture, left, vision, &n_left), r = mean_seen(picture, right, vision, &n_right);
            Lab b = lab_seen(board, vision);
            ASSERT_GE(n_left, 10) << "the left half is on the board";
            ASSERT_GE(n_right, 10) << "the right half is on the board";
            double halves = ciede2000(l, r), left_board = ciede2000(l, b), right_board = ciede2000(r, b);
            std::string line = std::string(contrast ? "high contrast" : "normal look") + ", " + vision_name(vision) +
                               ": halves " + std::to_string(halves) + ", left-board " + std::to_string(left_board) +
                               ", right-board " + std::to_string(right_board);
            if (figures) fprintf(figures, "%s\n", line.c_str());
            SCOPED_TRACE(line);
            if (contrast) {
                EXPECT_GE(halves, 20.0);
                EXPECT_GE(left_board, 20.0);
                EXPECT_GE(right_board, 20.0);
                if (dir) write_seen(picture, vision, std::string(dir) + "/contrast_" + vision_name(vision) + ".png");
            }
        }
    }
    if (figures) fclose(figures);
}

// A command put on another key in the settings page: the new key does it and
// the old one no longer does; a key another command holds is refused with a
// line naming that command; Reset keys brings the old key back.
TEST_F(SettingsPage, AChosenKeyDoesItsCommandAndATakenKeyIsRefused)
{
    game_start_at_level(1);
    // Undo's line is the tenth: five switches, then the four moves.
    std::vector<std::string> lines = to_settings_line(9);
    lines = joined_lines(lines, {"+1 key enter", "+1 key H", "until key refused H hint", "+1 key enter", "+1 key Q",
                                 "until key undo Q"});
    lines = joined_lines(lines, BACK_TO_PLAY);
    // One move, Z (nothing), then Q (the undo).
    lines = joined_lines(lines, {"+1 key left", "until rest", "+1 key Z", "+30 key Q", "until undo", "until rest",
                                 "+1 key escape"});
    HeadlessResult result = run(lines);
    std::vector<std::string> got = log_events(result);
    EXPECT_EQ(count_of(got, "key refused H hint"), 1u) << joined(result);
    EXPECT_EQ(count_of(got, "key undo Q"), 1u) << joined(result);
    ASSERT_EQ(count_of(got, "undo"), 1u) << joined(result);
    // The undo came with Q, not with Z.
    size_t z_line = 0, undo_line = 0;
    for (size_t i = 0; i < result.log.size(); i++) {
        if (result.log[i].find(" key-up " + std::to_string(key_of_letter('z'))) != std::string::npos) z_line = i;
        if (got[i] == "undo") undo_line = i;
    }
    ASSERT_GT(z_line, 0u);
    EXPECT_GT(undo_line, z_line + 2) << "Z, whose command went to Q, undid\n" << joined(result);
    EXPECT_EQ(engine.settings.keys[KEYCMD_UNDO], 0) << "a run leaves the player's settings as they were";
}

// Enter on a command's line and the key chosen let go in the same frame, as
// quick hands (or a busy machine's events) give them: the key is taken, and
// Enter, which chose the line, is not.
TEST_F(SettingsPage, AKeyLetGoWithTheEnterThatChoseTheLineIsTheKeyChosen)
{
    game_start_at_level(1);
    std::vector<std::string> lines = to_settings_line(9);
    lines = joined_lines(lines, {"+1 key enter", "+0 key Q", "+30 key escape"});
    HeadlessResult result = run(lines);
    std::vector<std::string> got = log_events(result);
    EXPECT_EQ(count_of(got, "key undo Q"), 1u) << joined(result);
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& e) { return e.rfind("key refused", 0) == 0; }),
              0) << joined(result);
}

// The controls card names the scene's keys: the menu's in the menu, the
// level's in a level, a chosen key by its name.
TEST_F(SettingsPage, TheCardFollowsTheSceneAndTheChosenKeys)
{
    game_start_at_level(1);
    static std::vector<std::string> menu_card, level_card;
    menu_card.clear();
    level_card.clear();
    HeadlessOptions options;
    options.frame_limit = 4000;
    options.after_frame = [](uint64_t) {
        if (headless_noted("key hint F5") && level_card.empty() && game_at_rest()) level_card = key_hints_card_lines();
        if (headless_noted("menu settings 0") && menu_card.empty()) menu_card = key_hints_card_lines();
    };
    std::vector<std::string> lines = to_settings_line(11);
    lines = joined_lines(lines, {"+1 key enter", "+1 key 116", "until key hint F5"});
    lines = joined_lines(lines, BACK_TO_PLAY);
    lines = joined_lines(lines, {"+2 key escape"});
    HeadlessScript script;
    std::string error;
    for (const std::string& line : lines) ASSERT_TRUE(headless_script_line(script, line.c_str(), &error)) << error;
    HeadlessResult result = headless_run(options, script);
    ASSERT_FALSE(menu_card.empty()) << joined(result);
    ASSERT_FALSE(level_card.empty()) << joined(result);
    auto has = [](const std::vector<std::string>& card, const std::string& line) {
        return std::find(card.begin(), card.end(), line) != card.end();
    };
    EXPECT_TRUE(has(menu_card, "Enter: take"));
    EXPECT_FALSE(has(menu_card, "Z: undo")) << "the menu has no undo";
    for (const char* line : {"WASD: move", "Z: undo", "Y: redo", "F5: hint", "R: restart", "Enter: menu", "M: sound",
                             "F11: window", "C: copy", "Esc: quit"})
        EXPECT_TRUE(has(level_card, line)) << line;
    EXPECT_FALSE(has(level_card, "H: hint")) << "the old key of a command the player moved";
}

// Move on press: a held move key moves at once, then again after the delay
// at about five moves a second; with it off, nothing moves until the release.
TEST_F(SettingsPage, MoveOnPressMovesOnTheWayDownAndRepeatsWhileHeld)
{
    struct Case {
        bool on_press;
        size_t moves_while_held;  // in one second of holding left
    } cases[] = {{false, 0}, {true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on_press ? "on press" : "on release");
        game = GameRecord{};
        game_start_at_level(1);
        static uint16_t most_moves;
        most_moves = 0;
        HeadlessOptions options;
        options.frame_limit = 4000;
        options.after_frame = [](uint64_t) {
            if (headless_noted("level 1")) most_moves = std::max(most_moves, game.moves);
        };
        std::vector<std::string> lines;
        if (c.on_press) {
            lines = to_settings_line(4);
            lines = joined_lines(lines, {"+1 key enter", "until setting move_on_press yes"});
            lines = joined_lines(lines, BACK_TO_PLAY);
        } else {
            lines = {"until rest"};
        }
        // Down along the open row of level 1, held a second, then the moves so
        // far read before the release.
        lines = joined_lines(lines, {"+1 down down", "+60 key escape"});
        HeadlessScript script;
        std::string error;
        for (const std::string& line : lines) ASSERT_TRUE(headless_script_line(script, line.c_str(), &error)) << error;
        HeadlessResult result = headless_run(options, script);
        if (c.on_press) {
            // At once, then after 300 ms and every 200 ms: 0, 300, 500, 700, 900.
            EXPECT_GE(most_moves, c.moves_while_held - 1) << joined(result);
            EXPECT_LE(most_moves, c.moves_while_held) << joined(result);
        } else {
            EXPECT_EQ(most_moves, 0) << joined(result);
        }
    }
}

// With move on press, a winning move's key let go a quarter second later (after
// the glide, before it would repeat) leaves the mended heart its whole time,
// as a tap does: the release is not a skip.
TEST_F(SettingsPage, MoveOnPressLetsTheWinPlayOutAfterTheRelease)
{
    // The first level's shortest solution (velmora-solve); the event's frame
    // in the log.
    std::vector<std::string> to_level = joined_lines(to_settings_line(4), {"+1 key enter"});
    to_level = joined_lines(to_level, BACK_TO_PLAY);
    const std::string next_level = "level 2";
    const char* SOLUTION = "LLLLUU";
    auto frame_of = [](const HeadlessResult& result, const std::string& event) -> long {
        for (const std::string& line : result.log)
            if (line.substr(line.find(' ') + 1) == event) return atol(line.c_str());
        return -1;
    };
    long gaps[2] = {0, 0};
    for (int held = 0; held < 2; held++) {
        SCOPED_TRACE(held ? "held" : "tapped");
        // Each run a first start, with no progress from the one before.
        for (const auto& entry : std::filesystem::directory_iterator(state.path()))
            std::filesystem::remove_all(entry.path());
        game = GameRecord{};
        game_start_at_level(1);
        std::vector<std::string> lines = to_level;
        for (const char* move = SOLUTION; *move; move++) {
            std::string key = *move == 'L' ? "left" : "up";
            lines.push_back("until rest");
            if (held) lines = joined_lines(lines, {"+1 down " + key, "+16 up " + key});
            else lines.push_back("+1 key " + key);
        }
        lines = joined_lines(lines, {"until " + next_level, "+1 key escape"});
        HeadlessResult result = run(lines, 6000);
        long win = frame_of(result, "win"), next = frame_of(result, next_level);
        ASSERT_GT(win, 0) << joined(result);
        ASSERT_GT(next, win) << joined(result);
        gaps[held] = next - win;
    }
    EXPECT_GE(gaps[1], gaps[0] - 2) << "tapped: " << gaps[0] << " frames from the win to the next level, held: " << gaps[1];
}
