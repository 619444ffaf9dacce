// velmora.exe: the Windows entry. Raises the priorities, registers the window
// class, loads the WGL extensions through a hidden bootstrap window, opens the
// full-screen popup with an OpenGL 2.0 context and vertical sync, and runs the
// engine's host loop with the message pump as its input step and glFinish plus
// SwapBuffers as its present step.
#include "core/clock.h"
#include "core/game.h"
#include "core/platform.h"
#include "graphics/gl.h"
#include "game/host_api.h"
#include "graphics/renderer.h"
#include "platform/host.h"
#include "platform/win32/win32_sound.h"

#include <windows.h>
#include <avrt.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <string>

// The WGL extension constants the pixel format and context requests use.
constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
constexpr int WGL_ACCELERATION_ARB = 0x2003;
constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
constexpr int WGL_PIXEL_TYPE_ARB = 0x2013;
constexpr int WGL_COLOR_BITS_ARB = 0x2014;
constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
constexpr int WGL_TYPE_RGBA_ARB = 0x202B;
constexpr int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
constexpr int WGL_SAMPLES_ARB = 0x2042;
constexpr int WGL_CONTEXT_MAJOR_VERSION_ARB = 0x2091;
constexpr int WGL_CONTEXT_MINOR_VERSION_ARB = 0x2092;

static const int PIXEL_FORMAT_ATTRIBS[] = {
    WGL_DRAW_TO_WINDOW_ARB, 1,
    WGL_SUPPORT_OPENGL_ARB, 1,
    WGL_DOUBLE_BUFFER_ARB, 1,
    WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB,
    WGL_SAMPLE_BUFFERS_ARB, 0,
    WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
    WGL_COLOR_BITS_ARB, 8,
    WGL_ALPHA_BITS_ARB, 8,
    WGL_DEPTH_BITS_ARB, 0,
    WGL_STENCIL_BITS_ARB, 0,
    WGL_SAMPLES_ARB, 0,
    0,
};

static const int CONTEXT_ATTRIBS[] = {
    WGL_CONTEXT_MAJOR_VERSION_ARB, 2,
    WGL_CONTEXT_MINOR_VERSION_ARB, 0,
    0,
};

using ChoosePixelFormatArb = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
using CreateContextAttribsArb = HGLRC(WINAPI*)(HDC, HGLRC, const int*);
using SwapIntervalExt = BOOL(WINAPI*)(int);

static ChoosePixelFormatArb wglChoosePixelFormatARB = nullptr;
static CreateContextAttribsArb wglCreateContextAttribsARB = nullptr;
static SwapIntervalExt wglSwapIntervalEXT = nullptr;

static HWND window = nullptr;
static HDC device = nullptr;
static HGLRC context = nullptr;
static bool gl_bootstrapped = false;
static HMODULE opengl_library = nullptr;
// The first entry point the bootstrap could not find, or null.
static const char* missing_entry_point = nullptr;

// ---- Platform services --------------------------------------------------------

static uint64_t win32_counter()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return (uint64_t)count.QuadPart;
}

static uint64_t win32_frequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (uint64_t)frequency.QuadPart;
}

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

static void win32_sleep(uint64_t us)
{
    static HANDLE timer = nullptr;
    if (!timer) {
        // The high-resolution timer where Windows has one (10 1803 and later).
        timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!timer) timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
        if (!timer) {
            Sleep((DWORD)(us / 1000));
            return;
        }
    }
    LARGE_INTEGER due;
    due.QuadPart = -(LONGLONG)(us * 10);  // relative, in 100 ns units
    if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer, INFINITE);
}

static uint8_t win32_key_for_char(char c)
{
    // The low byte of the layout's key for c; 255 where no key types it.
    SHORT scan = VkKeyScanA(c);
    return (uint8_t)(scan & 0xFF);
}

static void win32_fatal(const char* message)
{
    fprintf(stderr, "velmora: %s\n", message);
    fflush(stderr);
    if (window) ShowWindow(window, SW_HIDE);
    ShowCursor(TRUE);
    MessageBoxA(nullptr, message, "Velmora", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// ---- Window procedures --------------------------------------------------------

static LRESULT CALLBACK bootstrap_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CREATE) {
        ShowCursor(TRUE);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

static LRESULT CALLBACK main_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!gl_bootstrapped) return bootstrap_window_proc(hwnd, message, wparam, lparam);
    switch (message) {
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
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
}

// ---- GL -----------------------------------------------------------------------

static void* win32_gl_lookup(const char* name)
{
    PROC address = wglGetProcAddress(name);
    // wglGetProcAddress answers 0, 1, 2, 3 or -1 for what it does not list; the
    // OpenGL 1.1 functions are exported by opengl32 itself.
    intptr_t value = (intptr_t)address;
    if (value >= -1 && value <= 3) address = GetProcAddress(opengl_library, name);
    return (void*)address;
}

static void gl_load_entry_points()
{
    wglChoosePixelFormatARB = (ChoosePixelFormatArb)(void*)wglGetProcAddress("wglChoosePixelFormatARB");
    wglCreateContextAttribsARB = (CreateContextAttribsArb)(void*)wglGetProcAddress("wglCreateContextAttribsARB");
    wglSwapIntervalEXT = (SwapIntervalExt)(void*)wglGetProcAddress("wglSwapIntervalEXT");
    if (!wglChoosePixelFormatARB) missing_entry_point = "wglChoosePixelFormatARB";
    else if (!wglCreateContextAttribsARB) missing_entry_point = "wglCreateContextAttribsARB";
    else if (!wglSwapIntervalEXT) missing_entry_point = "wglSwapIntervalEXT";
    else missing_entry_point = gl_load(win32_gl_lookup);
}

static void gl_bootstrap(const WNDCLASSEXA& description, HINSTANCE instance)
{
    window = CreateWindowExA(WS_EX_APPWINDOW, description.lpszClassName, description.lpszClassName, 0, 0, 0,
                             (int)screen_width, (int)screen_height, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_HIDE);
    device = GetDC(window);
    // The first format the device lists: enough for a legacy context whose only
    // job is to hand out the extension entry points.
    PIXELFORMATDESCRIPTOR format = {};
    SetPixelFormat(device, 1, &format);
    context = wglCreateContext(device);
    wglMakeCurrent(device, context);
    gl_load_entry_points();
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    context = nullptr;
    ReleaseDC(window, device);
    DestroyWindow(window);
    window = nullptr;
    gl_bootstrapped = true;
}

// Empty when the context is made; else what went wrong.
static std::string gl_create_context()
{
    device = GetDC(window);
    int format = 0;
    UINT found = 0;
    if (!wglChoosePixelFormatARB(device, PIXEL_FORMAT_ATTRIBS, nullptr, 1, &format, &found) || found == 0)
        return "no pixel format for an OpenGL 2.0 context";
    PIXELFORMATDESCRIPTOR descriptor = {};
    if (!SetPixelFormat(device, format, &descriptor)) return "cannot set the pixel format of the window";
    context = wglCreateContextAttribsARB(device, nullptr, CONTEXT_ATTRIBS);
    if (!context || !wglMakeCurrent(device, context)) return "no OpenGL 2.0 context";
    wglSwapIntervalEXT(1);
    // The entry points again, now for the context the game draws with.
    const char* missing = gl_load(win32_gl_lookup);
    if (missing) return std::string("the OpenGL driver has no ") + missing;
    const char* version = (const char*)gl.GetString(GL_VERSION);
    if (!version || atoi(version) < 2) return std::string("no OpenGL 2.0 context (the driver offers OpenGL ") + (version ? version : "none") + ")";
    return "";
}

static void window_centre(HWND hwnd)
{
    RECT desktop, client;
    HWND desktop_window = GetDesktopWindow();
    GetWindowRect(desktop_window, &desktop);
    GetClientRect(desktop_window, &client);
    int x = desktop.left + (int)((uint32_t)(client.right - (LONG)screen_width) / 2);
    int y = desktop.top + (int)((uint32_t)(client.bottom - (LONG)screen_height) / 2);
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Host steps ---------------------------------------------------------------

static MSG message;

static void win32_pump_events()
{
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is taken off the queue but not dispatched.
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

static void win32_present()
{
    gl.Finish();
    SwapBuffers(device);
    host_pace_present();
}

static void move_to_assets()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    char* slash = strrchr(path, '\\');
    if (slash) *slash = '\0';
    host_find_assets(path, nullptr);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    move_to_assets();
    PlatformServices services = platform_defaults();
    services.counter = win32_counter;
    services.counter_frequency = win32_frequency;
    services.sleep_us = win32_sleep;
    services.key_for_char = win32_key_for_char;
    services.sound_play = win32_sound_play;
    services.fatal_error = win32_fatal;
    services.pump_events = win32_pump_events;
    services.present = win32_present;
    host_report_events(services);
    platform_install(services);

    SetPriorityClass(GetCurrentProcess(), ABOVE_NORMAL_PRIORITY_CLASS);
    DWORD task_index = 0;
    HANDLE task = AvSetMmThreadCharacteristicsA("Games", &task_index);
    if (task) AvSetMmThreadPriority(task, AVRT_PRIORITY_CRITICAL);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    timeBeginPeriod(1);  // never ended: the sleeps need it for the whole run

    // The display size now, for the windows; the refresh rate once the context
    // is made, as the display reports it then.
    services.display_width = (uint32_t)GetSystemMetrics(SM_CXSCREEN);
    services.display_height = (uint32_t)GetSystemMetrics(SM_CYSCREEN);
    platform_install(services);

    opengl_library = LoadLibraryA("opengl32.dll");
    WNDCLASSEXA description = {};
    description.cbSize = sizeof description;
    description.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    description.lpfnWndProc = main_window_proc;
    description.hInstance = instance;
    description.hIcon = LoadIconA(instance, "IDI_APPLICATION");
    description.hIconSm = description.hIcon;
    description.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    description.hbrBackground = CreateSolidBrush(RGB(clear_colour & 0xFF, (clear_colour >> 8) & 0xFF, (clear_colour >> 16) & 0xFF));
    description.lpszClassName = "Velmora";
    if (!RegisterClassExA(&description)) fatal_error("cannot register the window class");

    gl_bootstrap(description, instance);
    if (missing_entry_point) fatal_error((std::string("the OpenGL driver has no ") + missing_entry_point).c_str());

    message = MSG{};
    window = CreateWindowExA(0, "Velmora", "Velmora", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             (int)screen_width, (int)screen_height, nullptr, nullptr, instance, nullptr);
    if (!window) fatal_error("cannot open the window");
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    RECT client, frame;
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    MoveWindow(window, frame.left, frame.top,
               (int)screen_width + ((frame.right - frame.left) - client.right),
               (int)screen_height + ((frame.bottom - frame.top) - client.bottom), TRUE);
    window_centre(window);

    std::string failure = gl_create_context();
    if (!failure.empty()) fatal_error(failure.c_str());
    gl.Viewport(0, 0, (GLsizei)screen_width, (GLsizei)screen_height);

    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    services.refresh_hz = (int)mode.dmDisplayFrequency;
    platform_install(services);

    char shader_message[512];
    if (!shader_check(PIXEL_SHADER_BASE, shader_message, sizeof shader_message)) fatal_error(shader_message);

    // With the one ShowCursor(TRUE) of the bootstrap window, the count ends one
    // below where it started: hidden over the game.
    ShowCursor(FALSE);
    ShowCursor(FALSE);

    game_set_hooks(game_lifetime_hooks());
    host_run();
    host_report_frames();

    ReleaseDC(window, device);
    DestroyWindow(window);
    window = nullptr;
    // Every normal end is a success, whatever message was taken last.
    return 0;
}
