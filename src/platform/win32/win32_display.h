// Full screen or a window, on Windows: the game window as a borderless popup
// covering the primary display, or as a captioned window at the largest whole
// scale of the 256 x 144 frame that fits the work area with room for its
// frame, centred in it. The window procedure's WM_SIZE then tells the view.
#pragma once

#include <windows.h>

void win32_set_windowed(HWND window, bool windowed);
