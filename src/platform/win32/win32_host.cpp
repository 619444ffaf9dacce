// The Windows host's services and its steps of the start-up: the clock and
// its waits, the message box a stop shows, the window and GL context, the
// devices, the teardown.
#include "platform/win32/win32_host.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/files.h"
#include "graphics/gl.h"
#include "platform/host.h"
#include "platform/host_stop.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_gamepad.h"
#include "platform/win32/win32_gl.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_window.h"

#include <avrt.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>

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

// The high-resolution timer where Windows has one (10 1803 and later), else a
// plain waitable timer; null when neither can be had.
static HANDLE wait_timer()
{
    static HANDLE timer = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!timer) timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }
    return timer;
}

static void win32_sleep(uint64_t us)
{
    HANDLE timer = wait_timer();
    if (!timer) {
        Sleep((DWORD)(us / 1000));
        return;
    }
    LARGE_INTEGER due;
    due.QuadPart = -(LONGLONG)(us * 10);  // relative, in 100 ns units
    if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer, INFINITE);
}

// The wait before a present, to a deadline on the performance counter: the
// high-resolution timer takes only times relative to now, so it is armed for
// what is left and armed again should it wake early.
static void win32_sleep_until(uint64_t deadline_us)
{
    for (int rounds = 0; rounds < 4; rounds++) {
        uint64_t now = clock_us();
        if (now >= deadline_us) return;
        win32_sleep(deadline_us - now);
    }
}

// The box a stop shows, and the game's warnings that need one. It is shown
// by a second run of this program that does nothing else: a driver that
// crashed while the context was being made (wine with no usable GLX) can
// leave this process's connection to the display broken, and a box made here
// would then end the program itself before anyone saw it. Where the second
// run cannot be started, the box is made here.
static const wchar_t BOX_ARGUMENT[] = L"--velmora-message-box";
static const wchar_t BOX_TEXT[] = L"VELMORA_MESSAGE_BOX_TEXT";
static const wchar_t BOX_KIND[] = L"VELMORA_MESSAGE_BOX_KIND";

static std::wstring wide_text(const char* text)
{
    // UTF-8 (it may name a folder in any language): the box takes it wide,
    // as the ANSI call would garble what the code page lacks.
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? (size_t)length : 1, L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

static UINT box_style(bool error)
{
    return MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONWARNING);
}

static void show_box(const char* message, bool error)
{
    std::wstring text = wide_text(message);
    wchar_t exe[MAX_PATH * 4];
    DWORD length = GetModuleFileNameW(nullptr, exe, (DWORD)(sizeof exe / sizeof exe[0]));
    if (length > 0 && length < sizeof exe / sizeof exe[0]) {
        // The text goes through the environment, so no quoting can change it.
        SetEnvironmentVariableW(BOX_TEXT, text.c_str());
        SetEnvironmentVariableW(BOX_KIND, error ? L"error" : L"warning");
        std::wstring command = L"\"" + std::wstring(exe) + L"\" " + BOX_ARGUMENT;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child = {};
        BOOL started = CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                      &child);
        SetEnvironmentVariableW(BOX_TEXT, nullptr);
        SetEnvironmentVariableW(BOX_KIND, nullptr);
        if (started) {
            // The child lets this process give it the foreground.
            AllowSetForegroundWindow(child.dwProcessId);
            WaitForSingleObject(child.hProcess, INFINITE);
            DWORD shown = 1;
            GetExitCodeProcess(child.hProcess, &shown);
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
            if (shown == 0) return;
        }
    }
    MessageBoxW(nullptr, text.c_str(), L"Velmora", box_style(error));
}

// The second run's whole work: the box, then exit 0 once it is closed (1 when
// it could not be made, and the first run makes it itself).
bool win32_run_as_box(int* exit_code)
{
    DWORD length = GetEnvironmentVariableW(BOX_TEXT, nullptr, 0);
    if (length == 0 || !wcsstr(GetCommandLineW(), BOX_ARGUMENT)) return false;
    std::wstring text(length, L'\0');
    GetEnvironmentVariableW(BOX_TEXT, text.data(), length);
    text.resize(wcslen(text.c_str()));
    wchar_t kind[16] = L"";
    GetEnvironmentVariableW(BOX_KIND, kind, 16);
    *exit_code = MessageBoxW(nullptr, text.c_str(), L"Velmora", box_style(wcscmp(kind, L"warning") != 0)) ? 0 : 1;
    return true;
}

static void win32_fatal(const char* message)
{
    fprintf(stderr, "velmora: %s\n", message);
    fflush(stderr);
    if (win32_window()) ShowWindow(win32_window(), SW_HIDE);
    ShowCursor(TRUE);
    show_box(message, true);
}

// The executable's own folder, where its data sits, as UTF-8 whatever
// characters it holds; empty if it cannot be had.
static std::string executable_dir()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), (DWORD)path.size());
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // a long path: try a larger buffer
    }
    return path_to_utf8(std::filesystem::path(path).parent_path());
}

// The console the game was started from closing, Ctrl+C or Ctrl+Break in it,
// the user logging off: the same end as closing the window. The handler runs
// on a thread of its own, and the process ends when it returns, so it waits
// for the normal stop to finish (Windows allows a few seconds).
static HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);

static BOOL WINAPI console_stop(DWORD)
{
    host_stop_request();
    WaitForSingleObject(stopped, 4000);
    return TRUE;
}

HostServices win32_services()
{
    HostServices table = {"win32", {}, {ABSENT_PRECISE_WAIT, ABSENT_WINDOW_NOTES}};
    PlatformServices& s = table.record;
    // The clock: the performance counter, the waitable timers.
    s.counter = win32_counter;
    s.counter_frequency = win32_frequency;
    s.sleep_us = win32_sleep;
    s.sleep_until_us = win32_sleep_until;
    // The window's own: its two steps of the host loop and its message box.
    s.pump_events = win32_pump_events;
    s.present = win32_gl_present;
    s.fatal_error = win32_fatal;
    s.key_for_char = win32_key_for_char;
    s.sound_play = win32_sound_play;
    s.sound_stop = win32_sound_stop;
    host_give_desktop_files(s);
    s.clipboard_set = win32_clipboard_set;
    s.clipboard_get = win32_clipboard_get;
    return table;
}

static HINSTANCE instance = nullptr;
static HWND window = nullptr;

static bool win32_open_window(HostDisplay* display, std::string* why)
{
    SetPriorityClass(GetCurrentProcess(), ABOVE_NORMAL_PRIORITY_CLASS);
    DWORD task_index = 0;
    HANDLE task = AvSetMmThreadCharacteristicsA("Games", &task_index);
    if (task) AvSetMmThreadPriority(task, AVRT_PRIORITY_CRITICAL);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    timeBeginPeriod(1);  // never ended: the sleeps need it for the whole run

    // The display size now, for the windows; the refresh rate once the context
    // is made, as the display reports it then.
    uint32_t width = (uint32_t)GetSystemMetrics(SM_CXSCREEN);
    uint32_t height = (uint32_t)GetSystemMetrics(SM_CYSCREEN);
    // Said in a box as well as on the terminal, before the window covers the display.
    std::string small = host_display_problem(width, height);
    if (!small.empty()) show_box(small.c_str(), false);

    WNDCLASSEXA description;
    if (!win32_window_register(instance, &description)) {
        *why = "cannot register the window class";
        return false;
    }
    *why = win32_gl_bootstrap(description, instance, width, height);
    if (!why->empty()) return false;
    window = win32_window_open(instance, width, height);
    if (!window) {
        *why = "cannot open the window";
        return false;
    }
    *why = win32_gl_create_context(window);
    if (!why->empty()) return false;
    gl.Viewport(0, 0, (GLsizei)width, (GLsizei)height);
    win32_window_context_ready();

    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    display->width = width;
    display->height = height;
    display->refresh_hz = (int)mode.dmDisplayFrequency;
    return true;
}

static void win32_open_devices()
{
    if (engine.settings.windowed) win32_set_windowed(window, true);
    // With the one ShowCursor(TRUE) of the bootstrap window, the count ends one
    // below where it started: hidden over the game.
    ShowCursor(FALSE);
    ShowCursor(FALSE);
    win32_gamepad_open();  // without XInput, the keyboard alone
    win32_window_name_move_keys();
    SetConsoleCtrlHandler(console_stop, TRUE);
}

static void win32_close()
{
    win32_gl_release(window);
    win32_window_close();
    window = nullptr;
    SetEvent(stopped);
}

HostBoot win32_boot(HINSTANCE program)
{
    instance = program;
    HostBoot boot;
    boot.services = win32_services();
    boot.executable_dir = executable_dir();
    boot.open_window = win32_open_window;
    boot.open_devices = win32_open_devices;
    boot.close = win32_close;
    return boot;
}
