// The Windows game window, its procedures and the message pump.
#include "platform/win32/win32_window.h"

#include "platform/host_stop.h"

#include "core/input.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/settings.h"
#include "game/host_api.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "platform/host.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_gamepad.h"
#include "platform/win32/win32_keys.h"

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

// The window as it is: full screen or not. -1 until the first pump, by when
// the window is as the settings file said.
static int window_is_windowed = -1;

// F11 (unless the player put the window on another key) or Alt+Enter: between
// full screen and a window, remembered.
static void switch_window()
{
    engine.settings.windowed = !engine.settings.windowed;
    win32_set_windowed(window, engine.settings.windowed);
    window_is_windowed = engine.settings.windowed;
    settings_save();
}

void win32_window_name_move_keys()
{
    char labels[6];
    win32_key_labels(labels);
    game_set_key_labels(labels);
}

// The Enter of Alt+Enter is the window's: its release is not the game's Enter
// (which leaves a level for the menu), also when Alt is let go first.
static bool window_enter_down = false;

// Set once the GL context is current: the viewport may follow the window.
static bool context_ready = false;

void win32_window_context_ready() { context_ready = true; }

static LRESULT CALLBACK main_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (!gl_bootstrapped) return bootstrap_window_proc(hwnd, msg, wparam, lparam);
    const bool repeat = (lparam >> 30) & 1;  // the key was already down
    switch (msg) {
    case WM_CLOSE:
        // The window itself goes at teardown, after the frame and game_stop.
        engine.quit_requested = true;
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        if (wparam == VK_F11 && settings_command_key(KEYCMD_WINDOW) == KEY_F11) {
            if (msg == WM_KEYDOWN && !repeat) switch_window();
            return 0;
        }
        if (wparam == VK_RETURN && msg == WM_KEYUP && window_enter_down) {
            window_enter_down = false;
            return 0;
        }
        uint8_t code = win32_game_key(wparam, lparam);
        if (!code) return 0;
        if (msg == WM_KEYDOWN) input_key_down(code);
        else input_key_up(code);
        return 0;
    }
    case WM_CHAR: {
        // The window is an ANSI one: the character is in the system's code page.
        char typed = (char)(wparam & 0xFF);
        wchar_t wide[2] = {};
        char utf8[8] = {};
        if ((unsigned char)typed >= 32 && typed != 127 &&
            MultiByteToWideChar(CP_ACP, 0, &typed, 1, wide, 1) == 1 &&
            WideCharToMultiByte(CP_UTF8, 0, wide, 1, utf8, (int)sizeof utf8 - 1, nullptr, nullptr) > 0)
            input_text(utf8);
        return 0;
    }
    case WM_LBUTTONDOWN:
        input_pointer_press((int16_t)LOWORD(lparam), (int16_t)HIWORD(lparam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Enter; other keys with Alt stay the system's (Alt+F4 closes).
        if (wparam == VK_RETURN && ((lparam >> 29) & 1)) {
            if (!repeat) switch_window();
            window_enter_down = true;
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    case WM_SYSKEYUP:
        if (wparam == VK_RETURN) window_enter_down = false;
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    case WM_SYSCHAR:
        if (wparam == '\r') return 0;  // no beep for Alt+Enter
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    case WM_SIZE:
        // The picture follows the client area, at its whole scale.
        if (wparam != SIZE_MINIMIZED && LOWORD(lparam) > 0 && HIWORD(lparam) > 0) {
            if (context_ready) gl.Viewport(0, 0, (GLsizei)LOWORD(lparam), (GLsizei)HIWORD(lparam));
            host_set_display(LOWORD(lparam), HIWORD(lparam));
        }
        return 0;
    case WM_INPUTLANGCHANGE:
        win32_window_name_move_keys();
        return DefWindowProcA(hwnd, msg, wparam, lparam);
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
        CreateSolidBrush(RGB(renderer.clear_colour & 0xFF, (renderer.clear_colour >> 8) & 0xFF, (renderer.clear_colour >> 16) & 0xFF));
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
    host_stop_poll();
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is taken off the queue but not dispatched.
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    win32_gamepad_poll();
    // The settings page, or the window key the player chose, asks for the other.
    if (window_is_windowed < 0) window_is_windowed = engine.settings.windowed;
    if ((bool)window_is_windowed != engine.settings.windowed) {
        win32_set_windowed(window, engine.settings.windowed);
        window_is_windowed = engine.settings.windowed;
    }
}
