// WGL: the bootstrap, the game's context and the buffer swap.
#include "platform/win32/win32_gl.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "graphics/gl.h"
#include "platform/host.h"
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cstdlib>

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

static HDC device = nullptr;
static HGLRC context = nullptr;
static HMODULE opengl_library = nullptr;

static void* win32_gl_lookup(const char* name)
{
    PROC address = wglGetProcAddress(name);
    // wglGetProcAddress answers 0, 1, 2, 3 or -1 for what it does not list; the
    // OpenGL 1.1 functions are exported by opengl32 itself.
    intptr_t value = (intptr_t)address;
    if (value >= -1 && value <= 3) address = GetProcAddress(opengl_library, name);
    return (void*)address;
}

static const char* gl_load_entry_points()
{
    wglChoosePixelFormatARB = (ChoosePixelFormatArb)(void*)wglGetProcAddress("wglChoosePixelFormatARB");
    wglCreateContextAttribsARB = (CreateContextAttribsArb)(void*)wglGetProcAddress("wglCreateContextAttribsARB");
    wglSwapIntervalEXT = (SwapIntervalExt)(void*)wglGetProcAddress("wglSwapIntervalEXT");
    if (!wglChoosePixelFormatARB) return "wglChoosePixelFormatARB";
    if (!wglCreateContextAttribsARB) return "wglCreateContextAttribsARB";
    if (!wglSwapIntervalEXT) return "wglSwapIntervalEXT";
    return gl_load(win32_gl_lookup);
}

// "what failed (the system's reason)", for a step that set the last error.
static std::string failed(const char* what)
{
    DWORD code = GetLastError();
    char reason[256] = "";
    if (code) {
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, reason,
                       sizeof reason, nullptr);
    }
    std::string text = what;
    std::string why = reason;
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.')) why.pop_back();
    if (!why.empty()) text += " (" + why + ")";
    return text;
}

// Some drivers crash instead of failing: under wine with no usable GLX, the
// first pixel format call jumps to nowhere. While the context is being made,
// such a crash ends the program with the game's message naming the step, not
// the system's crash dialog.
static const char* gl_step = nullptr;
static LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

static LONG WINAPI gl_crash_filter(EXCEPTION_POINTERS* info)
{
    if (!gl_step) return previous_filter ? previous_filter(info) : EXCEPTION_CONTINUE_SEARCH;
    std::string message = std::string("no usable OpenGL driver: it crashed in ") + gl_step;
    gl_step = nullptr;
    fatal_error(message.c_str());
}

static void gl_begin(const char* step)
{
    if (!gl_step && !previous_filter) previous_filter = SetUnhandledExceptionFilter(gl_crash_filter);
    gl_step = step;
}

std::string win32_gl_bootstrap(const WNDCLASSEXA& description, HINSTANCE instance, uint32_t width, uint32_t height)
{
    if (!opengl_library) opengl_library = LoadLibraryA("opengl32.dll");
    if (!opengl_library) return failed("no OpenGL driver: opengl32.dll cannot be loaded");
    HWND hidden = CreateWindowExA(WS_EX_APPWINDOW, description.lpszClassName, description.lpszClassName, 0, 0, 0,
                                  (int)width, (int)height, nullptr, nullptr, instance, nullptr);
    // Windows always has a display; wine without an X display has none.
    if (!hidden) return failed("cannot open a window: no display");
    ShowWindow(hidden, SW_HIDE);
    // Each step needs the one before: the first that fails is the cause, and
    // nothing is asked of a context that is not current.
    std::string problem;
    HDC hidden_device = GetDC(hidden);
    HGLRC legacy = nullptr;
    // The first format the device lists: enough for a legacy context whose only
    // job is to hand out the extension entry points.
    PIXELFORMATDESCRIPTOR format = {};
    if (!hidden_device) {
        problem = failed("cannot draw into a window");
    } else if (gl_begin("DescribePixelFormat"), DescribePixelFormat(hidden_device, 1, sizeof format, nullptr) == 0) {
        problem = failed("no OpenGL driver: the display offers no pixel format");
    } else if (gl_begin("SetPixelFormat"), !SetPixelFormat(hidden_device, 1, &format)) {
        problem = failed("no OpenGL driver: SetPixelFormat failed");
    } else if (gl_begin("wglCreateContext"), !(legacy = wglCreateContext(hidden_device))) {
        problem = failed("no OpenGL context: wglCreateContext failed");
    } else if (gl_begin("wglMakeCurrent"), !wglMakeCurrent(hidden_device, legacy)) {
        problem = failed("no OpenGL context: wglMakeCurrent failed");
    } else {
        gl_begin("the look-up of the OpenGL entry points");
        const char* missing = gl_load_entry_points();
        if (missing) problem = std::string("the OpenGL driver has no ") + missing;
        wglMakeCurrent(nullptr, nullptr);
    }
    if (legacy) wglDeleteContext(legacy);
    if (hidden_device) ReleaseDC(hidden, hidden_device);
    DestroyWindow(hidden);
    win32_window_bootstrapped();
    return problem;
}

std::string win32_gl_create_context(HWND window)
{
    device = GetDC(window);
    if (!device) return failed("cannot draw into the window");
    gl_begin("making the OpenGL 2.0 context");
    int format = 0;
    UINT found = 0;
    if (!wglChoosePixelFormatARB(device, PIXEL_FORMAT_ATTRIBS, nullptr, 1, &format, &found) || found == 0)
        return "no pixel format for an OpenGL 2.0 context (double-buffered, 8-bit colour, accelerated)";
    PIXELFORMATDESCRIPTOR descriptor = {};
    if (!SetPixelFormat(device, format, &descriptor)) return failed("cannot set the pixel format of the window");
    context = wglCreateContextAttribsARB(device, nullptr, CONTEXT_ATTRIBS);
    if (!context) return failed("no OpenGL 2.0 context: wglCreateContextAttribsARB failed");
    if (!wglMakeCurrent(device, context)) return failed("no OpenGL 2.0 context: wglMakeCurrent failed");
    wglSwapIntervalEXT(1);
    // The entry points again, now for the context the game draws with.
    const char* missing = gl_load(win32_gl_lookup);
    if (missing) return std::string("the OpenGL driver has no ") + missing;
    const char* version = (const char*)gl.GetString(GL_VERSION);
    if (!version || atoi(version) < 2)
        return std::string("no OpenGL 2.0 context (the driver offers OpenGL ") + (version ? version : "none") + ")";
    // Made: from here on a crash is the system's to report.
    gl_step = nullptr;
    SetUnhandledExceptionFilter(previous_filter);
    return "";
}

// Until the deadline or the first message, which stays queued for the pump.
static bool win32_wait_for_input(uint64_t deadline_us)
{
    uint64_t now = clock_us();
    // No deadline: only input ends the wait.
    DWORD ms = deadline_us == UINT64_MAX ? INFINITE
               : deadline_us > now       ? (DWORD)std::min<uint64_t>((deadline_us - now + 999) / 1000, INFINITE - 1)
                                         : 0;
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT) == WAIT_OBJECT_0;
}

void win32_gl_present()
{
    // A frame that drew nothing new leaves the window as it is.
    if (!game_frame_changed()) {
        host_rest(win32_wait_for_input);
        return;
    }
    SwapBuffers(device);
    host_pace_present();
}

void win32_gl_release(HWND window)
{
    if (device) ReleaseDC(window, device);
    device = nullptr;
}
