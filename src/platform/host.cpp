// Shared host behaviour: the assets folder, present pacing, the frame report.
#include "platform/host.h"

#include "core/platform.h"

#include "core/clock.h"
#include "core/game.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

static bool has_assets(const fs::path& dir)
{
    std::error_code error;
    return fs::is_directory(dir / "assets", error);
}

bool host_find_assets(const char* executable_dir, const char* data_dir)
{
    if (has_assets(".")) return true;
    for (const char* dir : {executable_dir, data_dir}) {
        if (!dir || !*dir || !has_assets(dir)) continue;
        std::error_code error;
        fs::current_path(dir, error);
        if (!error) return true;
    }
    return false;
}

// When the present after the last one is due: where the swap did not wait for
// the display, presents are held to this schedule, so a wait that overslept
// shortens the next one instead of slowing the game down.
static uint64_t last_due_us = 0;
static uint64_t first_present_us = 0;
static uint64_t last_present_us = 0;
static uint64_t presented = 0;

void host_pace_present()
{
    uint64_t now = clock_us();
    uint64_t period = (uint64_t)(frame_ms * 1000.0);
    if (presented == 0) {
        first_present_us = now;
        last_due_us = now;
    } else {
        uint64_t since = now - last_due_us;
        // A swap that waited for the display lands near a whole period after the
        // last one; under three quarters of it, it cannot have waited. Waiting
        // out a swap that did wait, even a little late, would miss the next
        // refresh, hence the margin.
        if (since < period - period / 4) {
            wait_us(period - since);
            last_due_us += period;
        } else {
            last_due_us = now;
        }
        now = clock_us();
    }
    last_present_us = now;
    presented++;
}

void host_report_frames()
{
    const char* path = getenv("VELMORA_FRAME_REPORT");
    if (!path || !*path) return;
    FILE* file = fopen(path, "w");
    if (!file) return;
    double seconds = presented > 1 ? (double)(last_present_us - first_present_us) / 1e6 : 0.0;
    fprintf(file, "frames %llu\nseconds %.3f\nframe_ms %.6f\n", (unsigned long long)presented, seconds,
            frame_ms);
    fclose(file);
}

static FILE* event_report = nullptr;
static void (*reported_sound_play)(const char* path) = nullptr;

static void report_line(const char* kind, const char* text)
{
    fprintf(event_report, "%s%s\n", kind, text);
    fflush(event_report);
}

static void report_note(const char* event) { report_line("", event); }

static void report_sound(const char* path)
{
    report_line("sound ", path);
    reported_sound_play(path);
}

void host_report_events(PlatformServices& services)
{
    const char* path = getenv("VELMORA_EVENT_REPORT");
    if (!path || !*path || event_report) return;
    event_report = fopen(path, "wb");  // "\n" line ends on every platform
    if (!event_report) return;
    reported_sound_play = services.sound_play ? services.sound_play : platform_defaults().sound_play;
    services.sound_play = report_sound;
    services.note = report_note;
}
