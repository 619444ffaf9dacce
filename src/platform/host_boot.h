// The one start-up every host runs, from its services to its teardown: the
// table checked and installed, the event report, the data found and checked,
// the state folder held, the settings read, the window and GL context opened
// (the host's own step), the display said, the shaders checked, the game's
// hooks, the stop signals, the lifetimes, the frame report. A host's entry
// fills a HostBoot with what is its own (its services, its window and
// context, its devices, its teardown) and calls host_boot. Portable.
#pragma once

#include "platform/host_services.h"

#include <cstdint>
#include <string>

// The display as the host's window found it.
struct HostDisplay {
    uint32_t width = 0, height = 0;  // drawable size in pixels
    int refresh_hz = 0;              // 0 when the display does not say
};

struct HostBoot {
    HostServices services;
    // The game's notes and cues also written to VELMORA_EVENT_REPORT, when the
    // environment names a file (a test hook of the windowed hosts).
    bool report_events = true;

    // Where the data may be, after VELMORA_DATA_DIR: the executable's folder
    // (and ../share/velmora beside it), then the configured install folder.
    // With find_data false the working directory is the data folder as it is
    // (a test running the headless host from the build).
    bool find_data = true;
    std::string executable_dir;
    std::string configured_data_dir;
    // The data checked whole against its manifest before anything plays.
    bool check_data = true;

    // Opens where the user's files are kept, before anything is read from it
    // (the browser's storage). Null: a folder on the disk, made on demand.
    void (*open_user_files)() = nullptr;
    // One running copy per state folder (a second is told and stops).
    bool lock_state_folder = true;
    // The settings file read, and written as settings change; false: every
    // run starts from the defaults and none is written.
    bool keep_settings = true;
    // The host's own start that needs the data and the settings in place (a
    // replay's level to read): false stops the start-up before the window,
    // with *exit_code. Null: nothing.
    bool (*after_data)(int* exit_code) = nullptr;

    // Opens the window and its GL context (current, the GL table filled) and
    // says the display; false with the reason, which stops the program.
    bool (*open_window)(HostDisplay* display, std::string* why) = nullptr;
    // The shaders built on the new context before the first lifetime, so one
    // that does not build stops the start with its file and the driver's
    // reason.
    bool check_shaders = true;
    // Once the display is known and the shaders build: sound, gamepads, the
    // cursor, the names of the keys. Null: nothing.
    void (*open_devices)() = nullptr;
    // SIGTERM, SIGINT, SIGHUP and the host's own stop requests end the game as
    // closing the window does.
    bool stop_on_signals = true;
    // Runs the lifetimes. Null: host_run.
    void (*run)() = nullptr;
    // The frame report (VELMORA_FRAME_REPORT) written when the run ends.
    bool report_frames = true;
    // Closes what open_window and open_devices opened. Null: nothing.
    void (*close)() = nullptr;
};

// Runs the whole start-up, the game and the teardown; the exit code (0 for
// every normal end). A fault that makes the game unplayable stops the program
// through the host's fatal_error; a table that leaves a service unsaid is one.
int host_boot(const HostBoot& boot);
