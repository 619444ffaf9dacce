// The asset compiler's backbone: where the sources and the runtime files live,
// the steps that turn one into the other, and the writers every step shares.
// A step reports a fault by adding a message; the build then fails as a whole,
// so a broken source never leaves a half-made asset set looking complete.
#pragma once

#include "graphics/canvas.h"
#include "pixmap.h"
#include "text.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ContentBuild {
    std::filesystem::path content;  // the editable sources
    std::filesystem::path out;      // the runtime files, in the layout the game reads
    // Files for the desktop the game is installed on, never read by the game
    // (the Windows icon, the freedesktop icon sizes); none written when empty.
    std::filesystem::path desktop;
    Palette palette;                // content/palette.txt, shared by every picture
    TextFont font;                  // the game's font, once the font step has run
    std::vector<std::string> errors;
};

struct ContentStep {
    const char* name;
    void (*run)(ContentBuild& build);
};

// In the order they run: later steps draw text with the font made by the first.
// A levels step slots in here like any other.
extern const ContentStep CONTENT_STEPS[];
extern const size_t CONTENT_STEP_COUNT;

// Runs every step; false (with the messages in errors) if any of them failed.
bool content_build(ContentBuild& build);
void content_free(ContentBuild& build);

void content_fail(ContentBuild& build, const std::string& message);

// A picture source by stem ("img/heart_left"): stem.png when there is one, so a
// hand-drawn PNG always wins, else the text pixel map stem.txt. Null when neither
// exists (no fault: the caller may draw the picture itself) or when the source is
// broken (a fault is recorded).
Canvas* content_picture(ContentBuild& build, const std::string& stem);
// A picture a step cannot do without, checked against the size the game assumes.
Canvas* content_picture_sized(ContentBuild& build, const std::string& stem, uint32_t width,
                              uint32_t height);
bool content_exists(const ContentBuild& build, const std::string& relative);
std::string content_read_text(ContentBuild& build, const std::string& relative);

// The shipped levels as the content holds them, numbered on from 1 (levels.cpp):
// levels/levelN.txt for the first set, levels/setK/levelN.txt for the K-th.
// A gap, a set out of order or a level file left over fails the build.
struct ContentLevel {
    int number;
    int set;
    std::string source;  // relative to the content folder
};
std::vector<ContentLevel> content_levels(ContentBuild& build);
// A level's title from its text's first line, "# Title: what it is about";
// empty, with why, for a text that does not start so.
std::string level_title_of(const std::string& text, std::string& error);

// The .px bytes of a canvas: 16-bit little-endian width and height, then RGBA.
std::vector<uint8_t> px_encode(const Canvas* canvas);
// Writes a runtime file under out, making its folder.
void content_write(ContentBuild& build, const std::string& relative, const std::vector<uint8_t>& bytes);
// The same under desktop.
void content_write_desktop(ContentBuild& build, const std::string& relative, const std::vector<uint8_t>& bytes);
void content_write_px(ContentBuild& build, const std::string& relative, const Canvas* canvas);
