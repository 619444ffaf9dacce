// The headless run: the host loop on the virtual clock, driven by the script,
// with every event logged and the result record filled as it goes.
#include "platform/headless/headless.h"

#include "core/clock.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/settings.h"
#include "core/virtual_clock.h"
#include "game/host_api.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "platform/headless/recording_gl.h"
#include "platform/durable_files.h"
#include "platform/host.h"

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

    const PlatformServices saved = platform();
    // The player's own settings file is never read or written here: every run
    // starts from the defaults, so runs repeat exactly.
    const Settings saved_settings = engine.settings;
    settings_init("");
    GlFunctions saved_gl = gl;
    gl = headless_gl_table();

    virtual_clock_install(next_clock_start);
    PlatformServices services = platform();
    services.display_width = options.width;
    services.display_height = options.height;
    services.refresh_hz = options.refresh_hz;
    services.sound_play = log_sound;
    services.sound_stop = log_sound_stop;
    services.fatal_error = log_fatal;
    services.note = log_note;
    services.user_file = host_user_file;
    services.levels_dir = host_levels_dir;
    services.file_sync = host_file_sync;
    services.file_rename = host_file_rename;
    services.pump_events = headless_pump;
    services.present = headless_present;
    platform_install(services);
    period_ns = (uint64_t)llround(engine.frame_ms * 1e6);

    const LifetimeHooks saved_hooks = game_hooks();
    game_set_hooks(game_lifetime_hooks());
    host_run();
    log_event("pictures %llu", (unsigned long long)result.pictures);
    log_event("exit");
    game_set_hooks(saved_hooks);

    next_clock_start = virtual_clock_now_ns() + 3600ull * VIRTUAL_CLOCK_HZ;
    platform_install(saved);
    engine.settings = saved_settings;
    gl = saved_gl;
    run_options = nullptr;
    run_result = nullptr;
    return result;
}
