// The Windows game window and its messages: the "Velmora" window class, the
// full-screen popup, the window procedures that turn key and close messages
// into the keyboard state and engine.quit_requested, the message pump, and the key
// that types a character in the current layout.
#pragma once

#include <windows.h>

#include <cstdint>

// Fills the class description and registers it; false when Windows refuses.
bool win32_window_register(HINSTANCE instance, WNDCLASSEXA* description);
// Until this is called every message goes to the bootstrap procedure, which
// counts the cursor shown for the hidden bootstrap window.
void win32_window_bootstrapped();

// Opens the borderless popup with a client area of exactly width x height at
// the desktop's top-left corner; null when Windows refuses.
HWND win32_window_open(HINSTANCE instance, uint32_t width, uint32_t height);
// The game window, or null.
HWND win32_window();
void win32_window_close();

// The host loop's input step: every pending message, a WM_QUIT taken off the
// queue but not dispatched; then the pads.
void win32_pump_events();
// The GL context is current: from now on a change of the client area sets the
// viewport too.
void win32_window_context_ready();
// Tells the game how this keyboard labels the letter keys the card names.
void win32_window_name_move_keys();
