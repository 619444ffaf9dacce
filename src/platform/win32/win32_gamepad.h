// Gamepads on Windows through XInput, loaded when the program starts: without
// an XInput library the game is played on the keyboard alone. Up to four pads,
// read once a frame into the one pad mapping of platform/gamepad.h; a pad
// plugged in during play is found within a second, one pulled out lets go of
// its keys without a move.
#pragma once

// Loads XInput; false when no version of it is there.
bool win32_gamepad_open();
// Reads every pad into the game's keys; once a frame, after the messages.
void win32_gamepad_poll();
