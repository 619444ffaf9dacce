// Switching the game window between full screen and a window.
#include "platform/win32/win32_display.h"

#include "graphics/view.h"

#include <algorithm>

// Sets the window's style first and its place second, keeping no state between calls. Full screen
// covers the primary display from its origin. Windowed takes the frame's size off the work area,
// lets view_window_size choose the picture for what is left, and adds the frame back.
constexpr DWORD FULL_SCREEN_STYLE = WS_POPUP | WS_VISIBLE;
// A fixed size: the picture is pixel-exact only at whole scales.
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

void win32_set_windowed(HWND window, bool windowed)
{
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    if (!windowed) {
        SetWindowLongA(window, GWL_STYLE, (LONG)FULL_SCREEN_STYLE);
        SetWindowPos(window, HWND_TOP, 0, 0, screen_w, screen_h, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        return;
    }
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, 0, screen_w, screen_h};
    RECT frame = {0, 0, 0, 0};
    // An empty client area grows to the borders and caption alone, which gives the frame's own
    // size.
    AdjustWindowRect(&frame, WINDOW_STYLE, FALSE);
    int work_w = work.right - work.left, work_h = work.bottom - work.top;
    int frame_w = frame.right - frame.left, frame_h = frame.bottom - frame.top;
    WindowSize size = view_window_size((uint32_t)std::max(1, work_w - frame_w), (uint32_t)std::max(1, work_h - frame_h));
    RECT outer = {0, 0, (LONG)size.width, (LONG)size.height};
    AdjustWindowRect(&outer, WINDOW_STYLE, FALSE);
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    SetWindowLongA(window, GWL_STYLE, (LONG)WINDOW_STYLE);
    // Work area 1920 wide and window 1300: 310 each side, counted from work.left. SWP_FRAMECHANGED
    // makes the new style take effect.
    SetWindowPos(window, HWND_TOP, work.left + (work_w - w) / 2, work.top + (work_h - h) / 2, w, h,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}
