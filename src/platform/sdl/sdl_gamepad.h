// Gamepads on SDL: its game controller interface (any pad SDL knows a mapping
// for, with the buttons in the Xbox places), read once a frame into the one
// pad mapping of platform/gamepad.h. Pads plugged in during play are opened as
// they arrive; a pad pulled out lets go of its keys without a move.
#pragma once

#include <SDL.h>

// Starts SDL's game controller subsystem; false when it cannot (the game is
// then played on the keyboard alone).
bool sdl_gamepad_open();
// Takes the controller events (added, removed) out of the host's event loop;
// true when the event was one of them.
bool sdl_gamepad_event(const SDL_Event& event);
// Reads every open pad into the game's keys; once a frame, after the events.
void sdl_gamepad_poll();
// How many pads are open.
int sdl_gamepad_count();
void sdl_gamepad_close();
