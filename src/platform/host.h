// What every windowed host does the same way, whatever its platform: finding
// the assets, pacing the present step when the swap does not wait for the
// display, and the optional frame report the window tests read. Portable: no
// platform header here; each host passes in what only it can know.
#pragma once

#include <cstdint>

// Makes the working directory one that has assets/: the current one if it has,
// else the first of the given folders (each may be null) that holds an assets/
// folder. Returns false when none does; the directory is then left unchanged.
bool host_find_assets(const char* executable_dir, const char* data_dir);

// Called right after the buffer swap. A swap paced by the display returns about
// one period after the last; one that returned well before that (no vertical
// sync) is held back here with wait_us until the period is over, so game time
// never runs ahead of real time.
void host_pace_present();

// When the environment names a file in VELMORA_FRAME_REPORT, host_report_frames
// writes the number of presented frames and the seconds they took to it, for
// the window tests. It is a test hook, not a setting: the game never reads it.
void host_report_frames();

struct PlatformServices;
// When the environment names a file in VELMORA_EVENT_REPORT, the game's notes
// ("level 1", "win") and the cues it plays are also written to it, one a line,
// for the window tests to follow what the real game does. A test hook like the
// frame report; it leaves the services as they are otherwise.
void host_report_events(PlatformServices& services);
