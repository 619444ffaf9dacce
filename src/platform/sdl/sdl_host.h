// The Linux host on SDL2: its table of services and its own steps of the
// start-up (platform/host_boot.h), and the one game window they share.
#pragma once

#include "platform/host_boot.h"
#include "platform/sdl/sdl_window.h"

// The game window, open from the start-up's window step to the teardown.
SdlWindow& sdl_game_window();

// What the SDL host gives the engine, and why it gives none of the rest.
HostServices sdl_services();
// The whole start-up of the SDL host: base_path is SDL's folder of the
// executable, configured_data_dir the installed data folder (either may be null).
HostBoot sdl_boot(const char* base_path, const char* configured_data_dir);

// The host loop's input step: SDL's queue, the gamepads, the stop requests
// (sdl_events.cpp).
void sdl_pump_events();
// Until the deadline or the first event, which stays queued for the input step.
bool sdl_wait_for_input(uint64_t deadline_us);
// The controls card names the movement keys as this keyboard labels them.
void sdl_name_move_keys();
