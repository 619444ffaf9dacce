// The Windows game window, its procedures and the message pump.
#include "platform/win32/win32_window.h"

#include "core/clock.h"
#include "core/game.h"
#include "graphics/renderer.h"

static HWND window = nullptr;
static bool gl_bootstrapped = false;
static MSG message;

static LRESULT CALLBACK bootstrap_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_CREATE) {
        ShowCursor(TRUE);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

static LRESULT CALLBACK main_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (!gl_bootstrapped) return bootstrap_window_proc(hwnd, msg, wparam, lparam);
    switch (msg) {
    case WM_CLOSE:
        // The window itself goes at teardown, after the frame and game_stop.
        quit_requested = true;
        return 0;
    case WM_KEYDOWN:
        input_key_down((uint32_t)wparam);
        return 0;
    case WM_KEYUP:
        input_key_up((uint32_t)wparam);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    }
}

bool win32_window_register(HINSTANCE instance, WNDCLASSEXA* description)
{
    *description = WNDCLASSEXA{};
    description->cbSize = sizeof *description;
    description->style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    description->lpfnWndProc = main_window_proc;
    description->hInstance = instance;
    description->hIcon = LoadIconA(instance, "IDI_APPLICATION");
    description->hIconSm = description->hIcon;
    description->hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    description->hbrBackground =
        CreateSolidBrush(RGB(clear_colour & 0xFF, (clear_colour >> 8) & 0xFF, (clear_colour >> 16) & 0xFF));
    description->lpszClassName = "Velmora";
    return RegisterClassExA(description) != 0;
}

void win32_window_bootstrapped() { gl_bootstrapped = true; }

static void window_centre(HWND hwnd, uint32_t width, uint32_t height)
{
    RECT desktop, client;
    HWND desktop_window = GetDesktopWindow();
    GetWindowRect(desktop_window, &desktop);
    GetClientRect(desktop_window, &client);
    int x = desktop.left + (int)((uint32_t)(client.right - (LONG)width) / 2);
    int y = desktop.top + (int)((uint32_t)(client.bottom - (LONG)height) / 2);
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND win32_window_open(HINSTANCE instance, uint32_t width, uint32_t height)
{
    message = MSG{};
    window = CreateWindowExA(0, "Velmora", "Velmora", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, (int)width,
                             (int)height, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    RECT client, frame;
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    MoveWindow(window, frame.left, frame.top, (int)width + ((frame.right - frame.left) - client.right),
               (int)height + ((frame.bottom - frame.top) - client.bottom), TRUE);
    window_centre(window, width, height);
    return window;
}

HWND win32_window() { return window; }

void win32_window_close()
{
    if (window) DestroyWindow(window);
    window = nullptr;
}

void win32_pump_events()
{
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is taken off the queue but not dispatched.
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

uint8_t win32_key_for_char(char c)
{
    SHORT scan = VkKeyScanA(c);
    return (uint8_t)(scan & 0xFF);  // -1 (no key) becomes 255, KEY_NONE
}
