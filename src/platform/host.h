// What every host does the same way, whatever its platform: finding the
// game's data, the user's own folder, pacing the present step when the swap
// does not wait for the display, and the optional reports the window tests
// read. Portable: no platform header here; each host passes in what only it
// can know.
#pragma once

#include <cstdint>
#include <string>

// Finds the game's data and makes its folder the working directory, so the
// game's own "assets/..." paths hold wherever the program was started. Looks,
// in this order, in the folder VELMORA_DATA_DIR names in the environment, the
// executable's folder, ../share/velmora beside that (an install under any
// prefix), and configured_dir (each may be null or empty). The working
// directory is never taken on trust: a decoy assets/ there is not the game's.
// When no place holds the data the program stops (fatal_error) with one
// message listing every place looked in, in order, and why each would not do.
void host_enter_data_dir(const char* executable_dir, const char* configured_dir);
// Why dir is not a data folder, or empty when it is: it must hold
// assets/manifest.txt, whole, and the font and first level file it lists.
std::string host_data_problem(const std::string& dir);

// The user_file service of the desktop hosts: name in the per-user state
// folder, made on demand with its parents. VELMORA_STATE_DIR names the folder
// when set; else $XDG_STATE_HOME/velmora, ~/.local/state/velmora by default
// (Linux), or %APPDATA%\Velmora (Windows). A relative folder in the
// environment means from where the program was started. A folder that cannot
// be made is said once, on the standard error, and gives the empty path.
std::string host_user_file(const char* name);
// The folder of the player's own levels: VELMORA_LEVELS_DIR, else
// %APPDATA%\Velmora\levels on Windows, $XDG_DATA_HOME/velmora/levels (by
// default ~/.local/share/velmora/levels) elsewhere; empty where there is none.
std::string host_levels_dir();

// Sets the display size the view is made for (engine.screen_width, engine.screen_height),
// and says once, on the terminal, when the display is too small for the
// 256 x 144 frame even at scale 1 (the picture is then shown one to one and
// cropped).
void host_set_display(uint32_t width, uint32_t height);
// What a display of that size means for the picture, for a host to show in a
// box at start: empty when the picture fits.
std::string host_display_problem(uint32_t width, uint32_t height);

// Called right after the buffer swap. A swap paced by the display returns about
// one period after the last; one that returned well before that (no vertical
// sync) is held back here until its deadline, a period after the last, with
// wait_until_us (a sleep on the deadline and at most a short spin), so game
// time never runs ahead of real time. A wait that overslept by more than a
// quarter period moves the deadlines on: no two presents come closer than half
// a period.
void host_pace_present();

// The present step of a frame that drew nothing new (game_frame_changed is
// false): nothing is shown, and the host waits instead, with wait_for_input,
// until the game's next change is due (game_rest_deadline_us; at least a
// period after the last frame, shown or not, and UINT64_MAX for no deadline)
// or until input comes, whichever is first; wait_for_input returns true when
// it came early for input. The game then runs the passes the rest stood for. The present that follows is never held back: the
// picture that answers the input, or the change that came due, shows at once.
void host_rest(bool (*wait_for_input)(uint64_t deadline_us));

#if defined(__linux__)
// A sleep_until_us for the Linux hosts: sleeps on an absolute CLOCK_MONOTONIC
// deadline. The host's counter may be another clock (CLOCK_MONOTONIC_RAW), so
// the time left is carried over once; a wake-up for a signal then sleeps again
// to the same moment instead of starting a fresh interval.
void host_sleep_until_us(uint64_t deadline_us);
#endif
// Forgets the schedule and the count, as at program start (for tests).
void host_pace_reset();

// When the environment names a file in VELMORA_FRAME_REPORT, host_report_frames
// writes the number of presented frames, the seconds they took and the spread
// of the intervals between them to it (a relative name means from where the
// program was started), for the window tests and the benchmarks. On Linux it
// also gives the first present's CLOCK_MONOTONIC time (first_present_at), and
// with the event report on, the gap between presents around each of the
// game's notes (note_gap MS NOTE: a restart's is the one at its "level N").
// It is a test hook, not a setting: the game never reads it. It counts the
// frames that showed nothing new apart (rested), with the CPU time the process
// used (cpu_seconds, on Linux) and, with the event report on, the count of
// each and the CPU time at each note (note_at PRESENTED RESTED CPU NOTE).
void host_report_frames();

struct PlatformServices;
// When the environment names a file in VELMORA_EVENT_REPORT, the game's notes
// ("level 1", "win") and the cues it plays are also written to it, one a line,
// for the window tests to follow what the real game does. A test hook like the
// frame report; it leaves the services as they are otherwise.
void host_report_events(PlatformServices& services);
