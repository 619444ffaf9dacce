// The headless run: the host loop on the virtual clock, driven by the script,
// with every event logged and the result record filled as it goes.
#include "platform/headless/headless.h"

#include "core/input.h"
#include "core/engine.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/settings.h"
#include "core/virtual_clock.h"
#include "game/host_api.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "platform/headless/recording_gl.h"
#include "platform/host.h"
#include "platform/host_boot.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

static const HeadlessOptions* run_options = nullptr;
static HeadlessResult* run_result = nullptr;
static std::vector<ScriptEvent> run_events;
static size_t next_event = 0;
// Where the script stands: the frame in which its last line acted, the notes
// given up to then, and the lines acting in this frame.
static uint64_t base_frame = 0;
static bool script_started = false;
static std::vector<std::string> notes;
static size_t notes_mark = 0;
static std::vector<size_t> acting;
static uint64_t frame_number = 0;
static uint64_t period_ns = 0;
static bool in_lifetime = false;
// Each run starts its clock an hour past where the last one stopped, so its
// first update is skipped as after any program start.
static uint64_t next_clock_start = 3600ull * VIRTUAL_CLOCK_HZ;

static void log_event(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = std::to_string(frame_number) + " " + text;
    if (run_options->log) {
        fprintf(run_options->log, "%s\n", line.c_str());
        fflush(run_options->log);
    }
    run_result->log.push_back(std::move(line));
}

// A lifetime begins inside game_start, before its first input step: whatever
// it logs (the cues game_load starts) comes after its start line.
static void note_lifetime()
{
    if (in_lifetime || !engine.running) return;
    in_lifetime = true;
    run_result->lifetimes++;
    log_event("start %u", run_result->lifetimes);
}

static void log_sound(const char* path)
{
    note_lifetime();
    log_event("sound %s", path);
}

static void log_sound_stop()
{
    note_lifetime();
    log_event("sound-stop");
}

static void log_fatal(const char* message)
{
    note_lifetime();
    log_event("fatal %s", message);
    fprintf(stderr, "velmora-headless: %s\n", message);
}

static void log_note(const char* event)
{
    note_lifetime();
    notes.push_back(event);
    log_event("%s", event);
}

bool headless_noted(const char* note)
{
    return note && std::find(notes.begin(), notes.end(), note) != notes.end();
}

static bool state_holds(const std::string& state)
{
    if (state == "rest") return game_at_rest();
    for (size_t i = notes_mark; i < notes.size(); i++)
        if (notes[i] == state) return true;
    return false;
}

static void script_acted()
{
    script_started = true;
    base_frame = frame_number;
    notes_mark = notes.size();
}

// The lines due in this frame, in script order; an until line that does not
// hold yet holds back everything after it.
static void collect_acting()
{
    acting.clear();
    while (next_event < run_events.size()) {
        const ScriptEvent& event = run_events[next_event];
        if (event.when == ScriptWhen::Until) {
            // The game must have run since the line before acted: a key
            // released this frame has not moved anything yet.
            if (script_started && frame_number == base_frame) break;
            if (!state_holds(event.path)) break;
            log_event("until %s", event.path.c_str());
        } else {
            uint64_t due = event.when == ScriptWhen::After ? base_frame + event.frame : event.frame;
            if (due > frame_number) break;
            acting.push_back(next_event);
        }
        script_acted();
        next_event++;
    }
}

static void headless_pump()
{
    note_lifetime();
    collect_acting();
    for (size_t i : acting) {
        const ScriptEvent& event = run_events[i];
        switch (event.verb) {
        case ScriptVerb::Key:
        case ScriptVerb::Down:
            input_key_down(event.code);
            log_event("key-down %u", event.code);
            if (event.verb == ScriptVerb::Down) break;
            [[fallthrough]];
        case ScriptVerb::Up:
            input_key_up(event.code);
            log_event("key-up %u", event.code);
            break;
        case ScriptVerb::Close:
            engine.quit_requested = true;
            log_event("close");
            break;
        case ScriptVerb::Text:
            input_text(event.path.c_str());
            log_event("text %s", event.path.c_str());
            break;
        case ScriptVerb::Tap:
            input_pointer_press((int32_t)event.code, (int32_t)event.y);
            log_event("tap %u %u", event.code, event.y);
            break;
        case ScriptVerb::Capture:
        case ScriptVerb::Until:
            break;
        }
    }
    uint64_t limit = run_options->frame_limit;
    if (limit > 0 && frame_number + 1 >= limit && !engine.quit_requested) {
        engine.quit_requested = true;
        log_event("close frame-limit");
    }
}

static void headless_present()
{
    // A frame that drew nothing new leaves the shown picture as it is; its
    // period passes all the same.
    if (game_frame_changed()) {
        headless_gl_show();
        run_result->pictures++;
    }
    if (run_options->picture_sums) {
        // Summed again only when a new picture was shown.
        static uint64_t sum = 0;
        if (game_frame_changed() || frame_number == 0) sum = headless_shown_sum();
        fprintf(run_options->picture_sums, "%llu %016llx\n", (unsigned long long)frame_number, (unsigned long long)sum);
    }
    for (size_t i : acting) {
        const ScriptEvent& event = run_events[i];
        if (event.verb != ScriptVerb::Capture) continue;
        bool display = run_options->capture_display;
        if (headless_capture_png(event.path.c_str(), display)) {
            Canvas* picture = headless_shown(display);
            log_event("capture %s %ux%u", event.path.c_str(), picture->width, picture->height);
            canvas_free(picture);
        } else {
            run_result->captures_written = false;
            log_event("capture-failed %s", event.path.c_str());
        }
    }
    if (run_options->after_frame) run_options->after_frame(frame_number);
    if (engine.quit_requested) {
        log_event("stop %s", engine.restart_requested ? "restart" : "quit");
        in_lifetime = false;
    }
    frame_number++;
    run_result->frames = frame_number;
    virtual_clock_advance_ns(period_ns);
}

HostServices headless_services()
{
    HostServices table = {"headless", {}, {}};
    PlatformServices& s = table.record;
    // Time moves one display period a frame, at the present step, and a
    // wait moves it by exactly what was asked.
    virtual_clock_fill(s);
    table.absent.push_back({"sleep_until_us", "the virtual clock's precise wait serves every wait"});
    // The script's two steps of the host loop; everything else goes to the log.
    s.pump_events = headless_pump;
    s.present = headless_present;
    s.fatal_error = log_fatal;
    s.note = log_note;
    table.absent.push_back({"key_for_char", "no keyboard: the script names keys by the US layout's letters"});
    s.sound_play = log_sound;
    s.sound_stop = log_sound_stop;
    host_give_desktop_files(s);
    table.absent.push_back({"clipboard_set", "no system clipboard: the code stays in the program"});
    table.absent.push_back({"clipboard_get", "no system clipboard: the code stays in the program"});
    return table;
}

// The level code or replay the options name, once the data is in place.
static bool headless_first_level(int* exit_code)
{
    // The settings the run names, in place of the defaults the start-up read.
    engine.settings = run_options->settings;
    std::string why;
    if (!run_options->level_code.empty() && !game_start_level_code(run_options->level_code.c_str(), &why)) {
        fprintf(stderr, "velmora-headless: cannot play the level code %s: %s\n", run_options->level_code.c_str(),
                why.c_str());
        *exit_code = run_result->exit_code = 2;
        return false;
    }
    if (!run_options->replay.empty() && !game_start_replay(run_options->replay.c_str(), &why)) {
        fprintf(stderr, "velmora-headless: cannot play the replay %s: %s\n", run_options->replay.c_str(),
                why.c_str());
        *exit_code = run_result->exit_code = 2;
        return false;
    }
    return true;
}

// No window: the display is the one the options name.
static bool headless_open_window(HostDisplay* display, std::string*)
{
    display->width = run_options->width;
    display->height = run_options->height;
    display->refresh_hz = run_options->refresh_hz;
    period_ns = (uint64_t)llround(frame_ms_for_rate(run_options->refresh_hz) * 1e6);
    return true;
}

HeadlessResult headless_run(const HeadlessOptions& options, const HeadlessScript& script)
{
    HeadlessResult result;
    run_options = &options;
    run_result = &result;
    run_events = script.events;
    bool by_frame = std::all_of(run_events.begin(), run_events.end(),
                                [](const ScriptEvent& e) { return e.when == ScriptWhen::At; });
    if (by_frame) {
        std::stable_sort(run_events.begin(), run_events.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    }
    next_event = 0;
    base_frame = 0;
    script_started = false;
    notes.clear();
    notes_mark = 0;
    acting.clear();
    frame_number = 0;
    in_lifetime = false;
    headless_gl_reset();

    // A run leaves the program as it found it: a test runs many.
    const PlatformServices saved = platform();
    const Settings saved_settings = engine.settings;
    const LifetimeHooks saved_hooks = game_hooks();
    GlFunctions saved_gl = gl;
    gl = headless_gl_table();
    virtual_clock_install(next_clock_start);

    HostBoot boot;
    boot.services = headless_services();
    // The run's own log is the record of what happened.
    boot.report_events = false;
    boot.find_data = options.find_data;
    boot.executable_dir = options.executable_dir;
    boot.configured_data_dir = options.configured_data_dir;
    boot.check_data = options.check_data;
    // Runs share the state folder a test names, one after another or side by
    // side, and nothing of a player's is at stake.
    boot.lock_state_folder = false;
    // The player's own settings file is never read or written here: every run
    // starts from the defaults, so runs repeat exactly.
    boot.keep_settings = false;
    boot.after_data = headless_first_level;
    boot.open_window = headless_open_window;
    // The recording GL builds no program: there is nothing to check.
    boot.check_shaders = false;
    boot.stop_on_signals = false;
    boot.report_frames = false;
    const bool saved_always_draw = engine.always_draw;
    engine.always_draw = options.always_draw;
    const uint64_t draws_before = engine.draw_passes;
    int booted = host_boot(boot);
    result.drawn = engine.draw_passes - draws_before;
    engine.always_draw = saved_always_draw;
    if (booted == 0) {
        log_event("pictures %llu", (unsigned long long)result.pictures);
        log_event("drawn %llu", (unsigned long long)result.drawn);
        log_event("exit");
    }

    game_set_hooks(saved_hooks);
    next_clock_start = virtual_clock_now_ns() + 3600ull * VIRTUAL_CLOCK_HZ;
    platform_install(saved);
    engine.settings = saved_settings;
    gl = saved_gl;
    run_options = nullptr;
    run_result = nullptr;
    return result;
}
