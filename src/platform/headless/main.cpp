// velmora-headless: runs the game with no window, GL or sound device, driven by
// a script, and writes what happened as an event log (docs/porting.md, "The headless host").
#include "platform/headless/headless.h"

#include "core/files.h"
#include "game/host_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// Turns a command line into one headless run and the run's result into an exit status. Options are
// read left to right: most fill HeadlessOptions or the script, while --level and --escape call the
// game at once. Output files are opened only when every option has parsed. Capture paths are then
// made absolute and a replay without a script is given one, all before headless_run takes over.
static const char USAGE[] =
    "usage: velmora-headless [options]\n"
    "  --rate HZ          display refresh rate (default 60; 0, 1 or outside 24..500 count as 60)\n"
    "  --size WxH         display size in pixels (default 1280x720)\n"
    "  --frames N         close the window after N frames (default 600; 0 = no limit)\n"
    "  --script FILE      script lines from FILE\n"
    "  -e LINE            one script line, after those of --script (repeatable)\n"
    "  --log FILE         event log to FILE (default: standard output)\n"
    "  --run-timer        the run timer on, as the setting run_timer yes does\n"
    "  --display-size     captures at display size instead of one pixel per canvas pixel\n"
    "  --level N          start at level N, with no intro (to try a level)\n"
    "  --escape WORD      the controls card says \"Esc: WORD\" (default quit; the web page's is pause)\n"
    "  --replay CODE      play a replay code on its level, note its win and stop (exit 2 for a code it cannot play)\n"
    "  --level-code CODE  play a level code, a level of a player's own (exit 2 for a code it cannot play)\n"
    "  --draw-every-frame draw every frame, even where the game says nothing has changed\n"
    "  --picture-sums FILE  a line a frame to FILE: its number and a sum of the picture shown\n"
    "  --no-data-check    skip the check of the data against its manifest, so the game's own\n"
    "                     loaders meet a damaged file (for their tests)\n"
    "script lines: FRAME|+FRAMES key|down|up NAME, ... close, ... capture FILE.png, until STATE\n";

// A script is a few lines a test; a file far larger is not one.
constexpr size_t HEADLESS_SCRIPT_LIMIT = 4 << 20;

// Prints the reason and the usage to standard error and hands back exit status 2, so main can end
// with "return usage_error(...)" wherever a value is refused.
static int usage_error(const std::string& message)
{
    fprintf(stderr, "velmora-headless: %s\n%s", message.c_str(), USAGE);
    return 2;
}

// True only when the digits run to the end of the text: "12" passes, "12x" and "" do not. *out may
// be written even on failure, so callers read it after a true result only. A number too large
// comes back as the largest value, which the range checks of --rate and --level then refuse.
static bool parse_number(const char* text, unsigned long long* out)
{
    char* end = nullptr;
    if (!text || !*text) return false;
    *out = strtoull(text, &end, 10);
    return *end == '\0';
}

// The /proc link names the running binary however it was started. Where it cannot be read, argv[0]
// is resolved against the working directory, so this has to run before anything changes that
// directory. The error_code overloads report failure without throwing.
static std::string executable_dir(const char* argv0)
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) exe = std::filesystem::absolute(argv0 ? argv0 : "", error);
    return exe.parent_path().string();
}

int main(int argc, char** argv)
{
    HeadlessOptions options;
    HeadlessScript script;
    std::string log_path;
    std::string sums_path;
    std::string error;
    const char* replay = nullptr;
    const char* level_code = nullptr;
    bool check_data = true;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // Null for the last argument, so the flags below must be matched before the value is asked
        // for.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long number = 0;
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(USAGE, stdout);
            return 0;
        } else if (strcmp(arg, "--display-size") == 0) {
            options.capture_display = true;
            continue;
        } else if (strcmp(arg, "--run-timer") == 0) {
            options.settings.run_timer = true;
            continue;
        } else if (strcmp(arg, "--no-data-check") == 0) {
            check_data = false;
            continue;
        } else if (strcmp(arg, "--draw-every-frame") == 0) {
            options.always_draw = true;
            continue;
        }
        // Every flag without a value has already continued, so whatever gets here takes one. The
        // i++ steps over it, which keeps a value such as "-5" from being read as the next option.
        if (!value) return usage_error(std::string(arg) + " needs a value");
        i++;
        if (strcmp(arg, "--rate") == 0) {
            // The upper bound keeps the cast to int in range.
            if (!parse_number(value, &number) || number > 100000) return usage_error("bad rate");
            options.refresh_hz = (int)number;
        } else if (strcmp(arg, "--size") == 0) {
            unsigned width = 0, height = 0;
            char rest = 0;
            // The trailing %c catches leftovers: "1280x720" converts two items and passes,
            // "1280x720p" converts three and "1280" one, and both are refused.
            if (sscanf(value, "%ux%u%c", &width, &height, &rest) != 2 || width == 0 || height == 0 ||
                width > 16384 || height > 16384) {
                return usage_error("bad size (WxH, each 1..16384)");
            }
            options.width = width;
            options.height = height;
        } else if (strcmp(arg, "--frames") == 0) {
            if (!parse_number(value, &number)) return usage_error("bad frame count");
            options.frame_limit = number;
        } else if (strcmp(arg, "--script") == 0) {
            FileRead read = file_read_bounded(value, HEADLESS_SCRIPT_LIMIT);
            if (read.status != FileReadStatus::ok) return usage_error(file_read_problem(read, "the script", value));
            if (!headless_script_parse(script, read.bytes.c_str(), &error))
                return usage_error(std::string(value) + ": " + error);
        } else if (strcmp(arg, "-e") == 0) {
            if (!headless_script_line(script, value, &error)) return usage_error(error);
        } else if (strcmp(arg, "--level") == 0) {
            // The range is checked before the cast to uint8_t, where 257 would otherwise wrap to
            // level 1.
            if (!parse_number(value, &number) || number < 1 || number > 255) return usage_error("bad level (1..255)");
            game_start_at_level((uint8_t)number);
        } else if (strcmp(arg, "--replay") == 0) {
            replay = value;
        } else if (strcmp(arg, "--level-code") == 0) {
            level_code = value;
        } else if (strcmp(arg, "--escape") == 0) {
            game_set_escape_word(value);
        } else if (strcmp(arg, "--log") == 0) {
            log_path = value;
        } else if (strcmp(arg, "--picture-sums") == 0) {
            sums_path = value;
        } else {
            return usage_error(std::string("unknown option ") + arg);
        }
    }

    FILE* log = stdout;
    if (!log_path.empty()) {
        log = fopen(log_path.c_str(), "w");
        if (!log) return usage_error("cannot write the log " + log_path);
    }
    options.log = log;
    if (!sums_path.empty()) {
        options.picture_sums = fopen(sums_path.c_str(), "w");
        if (!options.picture_sums) return usage_error("cannot write the picture sums " + sums_path);
    }

    // Relative capture paths mean the directory the host was started from,
    // even when it then moves to the folder that holds the assets.
    std::error_code cwd_error;
    // Has to be read before headless_run, which may change the working directory. If it cannot be
    // read, start_dir is empty and joining it leaves a relative path as it was.
    std::filesystem::path start_dir = std::filesystem::current_path(cwd_error);
    // Started from /tmp, "out.png" becomes "/tmp/out.png"; absolute paths are left alone.
    for (ScriptEvent& event : script.events) {
        if (event.verb == ScriptVerb::Capture && std::filesystem::path(event.path).is_relative())
            event.path = (start_dir / event.path).string();
    }
    options.find_data = true;
    options.executable_dir = executable_dir(argv[0]);
    options.configured_data_dir = VELMORA_DATA_DIR;
    // The same check of the data as every other host makes before it plays.
    options.check_data = check_data;
    // Both codes stay null when not given, and a std::string must not be assigned from a null
    // pointer.
    if (level_code) options.level_code = level_code;
    if (replay) {
        options.replay = replay;
        // Watched to its win and the mended heart, then the window closes.
        if (script.events.empty()) {
            // Added only when the script is empty, so a caller's own script decides when its
            // replay ends. The second line counts from the frame the first one acted in: a win at
            // frame 500 closes the window at 590.
            headless_script_line(script, "until win", &error);
            headless_script_line(script, "+90 close", &error);
        }
    }

    HeadlessResult result = headless_run(options, script);
    // Standard output is not this function's to close; a file opened above is closed here, which
    // flushes its last lines.
    if (log != stdout) fclose(log);
    if (options.picture_sums) fclose(options.picture_sums);
    // The run's own code comes first, so an unplayable code reports 2 even if a capture failed
    // too.
    if (result.exit_code != 0) return result.exit_code;
    return result.captures_written ? 0 : 1;
}
