// The headless host: game lifetimes with no window, no GL context and no sound
// device. Time is a virtual clock that moves exactly one display period per
// frame, keys come from a script of events by frame, the renderer runs on the
// null GL while this host keeps what it was asked to show, so any frame's
// picture can be written as a PNG, and everything that happens goes to a
// plain-text event log, one line per event: "<frame> <event> [arguments]".
//
// The script and the log are meant to grow: a script line is a frame number, a
// verb and its arguments; a log line is a frame number, an event name and its
// arguments. New verbs and events add lines, they never change old ones.
#pragma once

#include "core/settings.h"

#include "graphics/canvas.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class ScriptVerb {
    Key,      // press and release a key in that frame: "key escape"
    Down,     // press only (held from then on): "down left"
    Up,       // release only: "up left"
    Close,    // close the window: "close"
    Capture,  // write the picture shown in that frame: "capture out.png"
    Until,    // hold the rest of the script until a state: "until rest", "until level 2"
    Text,     // type text as a layout would, the words joined by one space: "text My level"
    Tap,      // press the pointer at a display pixel from the top-left: "tap 640 360"
};

// When a line acts: at a frame of the run ("120 key left"), a number of frames
// after the line before it acted ("+5 key left"), or once a state holds.
enum class ScriptWhen { At, After, Until };

struct ScriptEvent {
    uint64_t frame;  // the frame, or the frames after the line before
    ScriptVerb verb;
    uint32_t code;     // virtual-key code, for key verbs; for tap, x then y in the next field
    std::string path;  // for capture; the state, for until
    ScriptWhen when = ScriptWhen::At;
    uint32_t y = 0;    // for tap
};

struct HeadlessScript {
    std::vector<ScriptEvent> events;
};

// Virtual-key code for a key name in scripts: escape, enter, space, backspace, left, up,
// right, down, a letter or digit (the key that types it), or a decimal code
// 1..255. -1 for anything else.
int headless_key_code(const char* name);

// Adds one script line ("120 key escape", "+12 key left", "until rest"; blank
// lines and "#" comments add nothing). On an error returns false and says why
// in *error. A script of frame numbers alone runs by frame, in any order; once
// it has a "+N" or "until" line, its lines run one after another.
//
// States for until: "rest" (both halves on the board, neither moving, no
// curtain or repair under way), or any note the game gives, as the log shows it
// ("level 2", "win", "death", "ending", "quit", "progress write 3"), given since
// the line before acted.
bool headless_script_line(HeadlessScript& script, const char* line, std::string* error);
// Every line of a text; an error names its line number.
bool headless_script_parse(HeadlessScript& script, const char* text, std::string* error);

struct HeadlessOptions {
    int refresh_hz = 60;  // engine.frame_ms comes from it as on a real display
    uint32_t width = 1280;
    uint32_t height = 720;
    // After this many frames the window is closed, if nothing ended the run
    // before; 0 runs until the game or the script quits.
    uint64_t frame_limit = 600;
    // Captures at display size, each canvas pixel a scale x scale block and the
    // border of clear colour where the display shows one; else one PNG pixel
    // per canvas pixel.
    bool capture_display = false;
    // Every frame drawn whatever the game says of it (engine.always_draw): the
    // pictures must come out the same as when it rests.
    bool always_draw = false;
    // A line for every frame, "FRAME SUM", a sum of the shown picture
    // (headless_shown_sum), so two runs can be compared frame for frame.
    FILE* picture_sums = nullptr;
    // The settings the run starts from (never the player's own file).
    Settings settings;
    FILE* log = nullptr;  // the event log as it happens, besides the result's copy
    // Called after each frame with its number, for tests.
    void (*after_frame)(uint64_t frame) = nullptr;
    // Where the data is found, as every host finds it (platform/host_boot.h);
    // with find_data false (tests) the working directory is the data folder.
    bool find_data = false;
    std::string executable_dir;
    std::string configured_data_dir;
    // The data checked whole against its manifest first, as every host does.
    bool check_data = false;
    // A level code or a replay code to play first, once the data is found;
    // a code the game cannot play ends the run with exit_code 2.
    std::string level_code;
    std::string replay;
};

struct HeadlessResult {
    uint64_t frames = 0;            // frames run, one display period each
    uint64_t pictures = 0;          // of them, the frames that showed a new picture
    uint64_t drawn = 0;             // of them, the frames whose draw pass drew at all
    uint32_t lifetimes = 0;         // game lifetimes run (restarts included)
    std::vector<std::string> log;   // every log line, without the newline
    bool captures_written = true;   // false when a capture could not be written
    int exit_code = 0;              // 2 for a level code or replay the game cannot play
};

// Runs the host's start-up and its loop to their end under the options and the
// script.
HeadlessResult headless_run(const HeadlessOptions& options, const HeadlessScript& script);
// What the headless host gives the engine, and why it gives none of the rest.
struct HostServices;
HostServices headless_services();

// Whether the game has given the note ("level 8", "win") during the running
// run; for tests that look at the game from the frame callback.
bool headless_noted(const char* note);

// The picture shown by the last presented frame: the canvas composited over the
// clear colour as the display's blending does, at one pixel per canvas pixel or
// at display size. The caller frees it. Before any frame, the clear colour alone.
Canvas* headless_shown(bool display_size);
// A sum of what headless_shown at canvas size is made of: equal for equal
// pictures, and cheap enough to take at every frame.
uint64_t headless_shown_sum();
// headless_shown written as an RGB PNG; false when the file cannot be written.
bool headless_capture_png(const char* path, bool display_size);
