// Shared host behaviour: the data folder, the user's state folder, present
// pacing, the frame and event reports.
#include "platform/host.h"

#include "core/platform.h"

#include "core/clock.h"
#include "core/files.h"
#include "core/engine.h"
#include "graphics/renderer.h"
#include "graphics/view.h"
#include "platform/data_check.h"

#include <algorithm>
#if defined(__linux__)
#include <cerrno>
#include <time.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// Where the program was started, before it moved to its data: relative paths a
// person gave (in the environment) mean from here.
static fs::path start_dir;

static const fs::path& started_in()
{
    if (start_dir.empty()) {
        std::error_code error;
        start_dir = fs::current_path(error);
    }
    return start_dir;
}

// The absolute, tidied form of a path a person gave: "a/../b/" is "<start>/b".
static fs::path from_start(const fs::path& path)
{
    fs::path whole = path.is_absolute() ? path : started_in() / path;
    whole = whole.lexically_normal();
    if (!whole.has_filename() && whole.has_relative_path()) whole = whole.parent_path();
    return whole;
}

static bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string host_data_problem(const std::string& dir)
{
    std::error_code error;
    fs::path folder = path_from_utf8(dir);
    if (!fs::is_directory(folder, error)) return fs::exists(folder, error) ? "not a folder" : "no such folder";
    if (!fs::is_regular_file(folder / MANIFEST_PATH, error)) return std::string("no ") + MANIFEST_PATH;
    std::vector<ManifestEntry> entries;
    std::string why;
    if (!data_manifest_read(dir, &entries, &why)) return std::string(MANIFEST_PATH) + " is broken (" + why + ")";
    // A cheap look at what the game needs first; checking every file is
    // for a separate, thorough check.
    bool font = false, level = false;
    for (const ManifestEntry& entry : entries) {
        bool is_font = starts_with(entry.path, "assets/fonts/");
        // A level file proper, not the par beside it.
        bool is_level = !level && starts_with(entry.path, "assets/levels/") && entry.path.size() > 3 &&
                        entry.path.compare(entry.path.size() - 3, 3, ".tx") == 0;
        if (!is_font && !is_level) continue;
        if (!fs::is_regular_file(folder / entry.path, error)) return entry.path + " is missing";
        font = font || is_font;
        level = level || is_level;
    }
    if (!font || !level) return std::string(MANIFEST_PATH) + " lists no " + (font ? "level" : "font");
    return "";
}

void host_enter_data_dir(const char* executable_dir, const char* configured_dir)
{
    started_in();
    std::string named = env_utf8("VELMORA_DATA_DIR");
    bool has_named = !named.empty();
    std::vector<fs::path> places;
    if (has_named) places.push_back(from_start(path_from_utf8(named)));
    if (executable_dir && *executable_dir) {
        fs::path beside = from_start(path_from_utf8(executable_dir));
        places.push_back(beside);
        places.push_back(from_start(beside / ".." / "share" / "velmora"));
    }
    if (configured_dir && *configured_dir) places.push_back(from_start(path_from_utf8(configured_dir)));

    std::vector<std::string> looked;
    std::string named_problem;
    for (size_t i = 0; i < places.size(); i++) {
        std::string place = path_to_utf8(places[i]);
        bool again = false;
        for (size_t j = 0; j < i; j++) again = again || places[j] == places[i];
        if (again) continue;
        std::string problem = host_data_problem(place);
        if (problem.empty()) {
            std::error_code error;
            fs::current_path(places[i], error);
            if (!error) {
                if (has_named && i > 0) {
                    std::string message = "VELMORA_DATA_DIR names " + path_to_utf8(places[0]) + ", which will not do (" +
                                          named_problem + "); playing from " + place;
                    warning(message.c_str());
                }
                return;
            }
            problem = "cannot go there: " + error.message();
        }
        if (has_named && i == 0) named_problem = problem;
        looked.push_back(place + " (" + problem + ")");
    }
    std::string message = "cannot start: the game's data (assets/ with its manifest) is in none of these places: ";
    if (looked.empty()) message += "(none to look in)";
    for (size_t i = 0; i < looked.size(); i++) message += (i ? "; " : "") + looked[i];
    fatal_error(message.c_str());
}

// The per-user state folder, or empty with the reason in *problem.
static fs::path state_dir(std::string* problem)
{
    std::string own = env_utf8("VELMORA_STATE_DIR");
    if (!own.empty()) return from_start(path_from_utf8(own));
#ifdef _WIN32
    std::string appdata = env_utf8("APPDATA");
    if (!appdata.empty()) return from_start(path_from_utf8(appdata) / "Velmora");
    *problem = "APPDATA is not set";
#else
    // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
    const char* xdg = getenv("XDG_STATE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return from_start(fs::path(xdg) / "velmora");
    const char* home = getenv("HOME");
    if (home && *home) return from_start(fs::path(home) / ".local" / "state" / "velmora");
    *problem = "neither XDG_STATE_HOME nor HOME is set";
#endif
    return {};
}

std::string host_levels_dir()
{
    std::string own = env_utf8("VELMORA_LEVELS_DIR");
    if (!own.empty()) return path_to_utf8(from_start(path_from_utf8(own)));
#ifdef _WIN32
    std::string appdata = env_utf8("APPDATA");
    if (!appdata.empty()) return path_to_utf8(from_start(path_from_utf8(appdata) / "Velmora" / "levels"));
#else
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "velmora" / "levels").string();
    const char* home = getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "velmora" / "levels").string();
#endif
    return "";
}

// A folder that cannot be had is said once, until it can be again.
static bool state_fault_told = false;

std::string host_user_file(const char* name)
{
    std::string problem;
    fs::path dir = state_dir(&problem);
    if (!dir.empty()) {
        std::error_code error;
        fs::create_directories(dir, error);
        if (!error && fs::is_directory(dir, error)) {
            state_fault_told = false;
            return path_to_utf8(dir / path_from_utf8(name ? name : ""));
        }
        problem = "cannot make the state folder " + path_to_utf8(dir) + ": " +
                  (error ? error.message() : std::string("not a folder"));
    } else {
        problem = "no state folder: " + problem;
    }
    if (!state_fault_told) warning((problem + " (nothing the game writes is kept)").c_str());
    state_fault_told = true;
    return "";
}

std::string host_display_problem(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || (width >= VIRTUAL_WIDTH && height >= VIRTUAL_HEIGHT)) return "";
    return "the display (" + std::to_string(width) + "x" + std::to_string(height) +
           ") is smaller than the game's 256x144 picture: it is cropped";
}

void host_set_display(uint32_t width, uint32_t height)
{
    static bool said = false;
    std::string small = host_display_problem(width, height);
    if (!said && !small.empty()) {
        said = true;
        fprintf(stderr, "velmora: %s\n", small.c_str());
    }
    // Through the record, so the display it holds stays the one in use.
    PlatformServices services = platform();
    services.display_width = width;
    services.display_height = height;
    platform_install(services);
    view_resize(width, height);
}

// When the next present is due. Where the swap does not wait for the display,
// presents are held to this schedule: each waits on the deadline, and one that
// came late moves the schedule on, so the next is a whole period after it and
// never two presents close together.
static uint64_t next_due_us = 0;
static uint64_t first_present_us = 0;
static uint64_t last_present_us = 0;
static uint64_t presented = 0;
static uint64_t rested = 0;
// When the last frame's present step ended, shown or rested.
static uint64_t frame_end_us = 0;
// The intervals between presents, for the frame report (only while it is asked for).
static std::vector<uint32_t> intervals_us;
static bool keep_intervals = getenv("VELMORA_FRAME_REPORT") != nullptr;
#if defined(__linux__)
// The first present on CLOCK_MONOTONIC, the clock a benchmark that started the
// program can read too (the counter may be another).
static timespec first_present_at = {};
#endif
// How many frames had been presented at each of the game's notes, so the frame
// report can give the gap in presents around it (a restart's, say).
static std::vector<std::pair<uint64_t, std::string>> notes_at;
// The frames shown and rested and the CPU time used at each note, so a
// benchmark can take what one stretch of the game cost (Linux only).
struct NoteCost {
    uint64_t presented, rested;
    double cpu_seconds;
};
static std::vector<NoteCost> note_costs;

static double process_cpu_seconds()
{
#if defined(__linux__)
    timespec cpu;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0) return (double)cpu.tv_sec + (double)cpu.tv_nsec / 1e9;
#endif
    return 0.0;
}

void host_pace_reset()
{
    next_due_us = first_present_us = last_present_us = presented = rested = frame_end_us = 0;
    intervals_us.clear();
    notes_at.clear();
    note_costs.clear();
}

void host_pace_present()
{
    uint64_t now = clock_us();
    uint64_t period = (uint64_t)(engine.frame_ms * 1000.0);
    if (presented == 0) {
        first_present_us = now;
        next_due_us = now + period;
#if defined(__linux__)
        if (keep_intervals) clock_gettime(CLOCK_MONOTONIC, &first_present_at);
#endif
    } else if (now + period / 4 < next_due_us) {
        // A swap that waited for the display lands near a whole period after the
        // last one; a quarter of a period early, it cannot have waited. Waiting
        // out a swap that did wait, even a little late, would miss the next
        // refresh, hence the margin.
        wait_until_us(next_due_us);
        now = clock_us();
        bool overslept = now > next_due_us + period / 4;
        next_due_us = overslept ? now + period : next_due_us + period;
    } else {
        // The swap waited (or the frame ran long): the schedule follows it.
        next_due_us = now + period;
    }
    if (keep_intervals && presented > 0 && intervals_us.size() < 1000000)
        intervals_us.push_back((uint32_t)std::min<uint64_t>(now - last_present_us, UINT32_MAX));
    last_present_us = frame_end_us = now;
    presented++;
}

void host_rest(bool (*wait_for_input)(uint64_t deadline_us))
{
    rested++;
    uint64_t period = (uint64_t)(engine.frame_ms * 1000.0);
    // Until input or the next change the game says is due (never, when only
    // input brings one), and at least a display period after the last frame.
    uint64_t soonest = (frame_end_us ? frame_end_us : clock_us()) + period;
    uint64_t deadline = std::max(game_rest_deadline_us(), soonest);
    if (deadline > clock_us()) wait_for_input(deadline);
    frame_end_us = clock_us();
    // The passes the rest stood for, before the input that ended it is read.
    game_rest_end();
    // The present that follows, for input or a change that came due, is not
    // held back to a schedule the rest left behind.
    next_due_us = frame_end_us;
}

#if defined(__linux__)
void host_sleep_until_us(uint64_t deadline_us)
{
    uint64_t now = clock_us();
    if (deadline_us <= now) return;
    timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    uint64_t ns = (uint64_t)at.tv_nsec + (deadline_us - now) * 1000;
    at.tv_sec += (time_t)(ns / 1000000000);
    at.tv_nsec = (long)(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
#endif

// The report file the environment variable names (a relative name means from
// where the program was started); null when it names none or it cannot be made.
static FILE* report_open(const char* variable, const char* mode)
{
    std::string path = env_utf8(variable);
    if (path.empty()) return nullptr;
    return file_open(path_to_utf8(from_start(path_from_utf8(path))).c_str(), mode);
}

void host_report_frames()
{
    FILE* file = report_open("VELMORA_FRAME_REPORT", "w");
    if (!file) return;
    double seconds = presented > 1 ? (double)(last_present_us - first_present_us) / 1e6 : 0.0;
    fprintf(file, "frames %llu\nrested %llu\nseconds %.3f\nframe_ms %.6f\n", (unsigned long long)presented,
            (unsigned long long)rested, seconds, engine.frame_ms);
#if defined(__linux__)
    fprintf(file, "cpu_seconds %.3f\n", process_cpu_seconds());
#endif
    // The spread of the intervals between presents, in ms: the 1st, 50th and
    // 99th percentiles.
    std::vector<uint32_t> sorted = intervals_us;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) {
        auto at = [&](double q) { return (double)sorted[(size_t)(q * (double)(sorted.size() - 1))] / 1000.0; };
        fprintf(file, "interval_p1 %.3f\ninterval_p50 %.3f\ninterval_p99 %.3f\n", at(0.01), at(0.5), at(0.99));
    }
#if defined(__linux__)
    if (presented > 0)
        fprintf(file, "first_present_at %lld.%09ld\n", (long long)first_present_at.tv_sec, first_present_at.tv_nsec);
#endif
    // Each note's gap: from the last present before it to the first after, in ms.
    for (const auto& [count, note] : notes_at)
        if (count > 0 && count - 1 < intervals_us.size())
            fprintf(file, "note_gap %.3f %s\n", (double)intervals_us[count - 1] / 1000.0, note.c_str());
#if defined(__linux__)
    for (size_t i = 0; i < note_costs.size() && i < notes_at.size(); i++)
        fprintf(file, "note_at %llu %llu %.4f %s\n", (unsigned long long)note_costs[i].presented,
                (unsigned long long)note_costs[i].rested, note_costs[i].cpu_seconds, notes_at[i].second.c_str());
#endif
    fclose(file);
}

static FILE* event_report = nullptr;
static void (*reported_sound_play)(const char* path) = nullptr;

static void report_line(const char* kind, const char* text)
{
    fprintf(event_report, "%s%s\n", kind, text);
    fflush(event_report);
}

static void report_note(const char* event)
{
    report_line("", event);
    if (keep_intervals && notes_at.size() < 100000) {
        notes_at.emplace_back(presented, event);
        note_costs.push_back(NoteCost{presented, rested, process_cpu_seconds()});
    }
}

static void report_sound(const char* path)
{
    report_line("sound ", path);
    reported_sound_play(path);
}

void host_report_events(PlatformServices& services)
{
    if (event_report) return;
    event_report = report_open("VELMORA_EVENT_REPORT", "wb");  // "\n" line ends on every platform
    if (!event_report) return;
    reported_sound_play = services.sound_play ? services.sound_play : platform_defaults().sound_play;
    services.sound_play = report_sound;
    services.note = report_note;
}
