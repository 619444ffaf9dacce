// The canvas, the WebGL context and the page's events. The page's own script
// (shell.html) draws the loading bar, the cards and the messages; this side
// talks to it through Module.velmoraPage.
#include "platform/web/web_page.h"

#include "core/clock.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/platform.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

static const char* const CANVAS = "#canvas";

static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
static uint32_t drawing_width = 0;
static uint32_t drawing_height = 0;

enum class EventKind { key_down, key_up, focus_lost, resized };
struct PageEvent {
    EventKind kind;
    uint8_t code;
};
// What the browser delivered since the last pump, in order.
static std::vector<PageEvent> pending;
// Keys this page saw go down and not yet up: only their releases count, so a
// key let go while the page had no focus is not taken as a move later.
static bool held[256];

// clang-format off
EM_JS(void, page_measure, (int* out), {
    // The page in device pixels; the canvas never scrolls, so the client size
    // is all the room there is.
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    HEAP32[out >> 2] = Math.floor(root.clientWidth * ratio);
    HEAP32[(out >> 2) + 1] = Math.floor(root.clientHeight * ratio);
});

EM_JS(void, page_place, (int width, int height, int left, int top), {
    // CSS pixels are device pixels divided by the ratio: the canvas's box is
    // its drawing buffer exactly, on whole device pixels.
    const ratio = window.devicePixelRatio || 1;
    const style = Module.canvas.style;
    style.width = (width / ratio) + 'px';
    style.height = (height / ratio) + 'px';
    style.left = (left / ratio) + 'px';
    style.top = (top / ratio) + 'px';
});

EM_ASYNC_JS(void, page_next_frame, (double period_ms, int at_rest), {
    // A test hook, as the event report is on the desktop: the page itself
    // never sets it. It sees every frame as drawn, and may hold the game on
    // it (to take a picture of that very frame) by returning a promise.
    const hooks = window.velmoraHooks;
    if (hooks && hooks.frame) {
        const hold = hooks.frame(at_rest !== 0);
        if (hold) await hold;
    }
    if (Module.velmoraPage && !Module.velmoraShown) {
        Module.velmoraShown = true;
        Module.velmoraPage.shown();
    }
    // Animation frames come at the display's rate, and not at all while the
    // page is hidden. Where they come faster than the game's period (a fast
    // display, or a browser told not to wait), the extra ones are let pass, on
    // a schedule that keeps the average period exact.
    let now;
    do {
        now = await new Promise((resolve) => requestAnimationFrame(resolve));
    } while (Module.velmoraDue !== undefined && now - Module.velmoraDue < period_ms * 0.75);
    const due = Module.velmoraDue;
    Module.velmoraDue = due !== undefined && now - due < period_ms * 1.5 ? due + period_ms : now;
});

EM_ASYNC_JS(void, page_card, (int play_again), {
    await Module.velmoraPage.card(play_again ? 'play-again' : 'paused');
});

EM_JS(void, page_fail, (const char* message), {
    Module.velmoraPage.fail(UTF8ToString(message));
});
// clang-format on

static void layout()
{
    int page[2] = {0, 0};
    page_measure(page);
    uint32_t width = page[0] > 0 ? (uint32_t)page[0] : VIRTUAL_WIDTH;
    uint32_t height = page[1] > 0 ? (uint32_t)page[1] : VIRTUAL_HEIGHT;
    uint8_t scale = view_fit_scale(width, height);
    uint32_t buffer_width = VIRTUAL_WIDTH * scale;
    uint32_t buffer_height = VIRTUAL_HEIGHT * scale;
    // A page smaller than one picture keeps it at scale 1, cut at the edges.
    int left = width > buffer_width ? (int)((width - buffer_width) / 2) : 0;
    int top = height > buffer_height ? (int)((height - buffer_height) / 2) : 0;
    emscripten_set_canvas_element_size(CANVAS, (int)buffer_width, (int)buffer_height);
    page_place((int)buffer_width, (int)buffer_height, left, top);
    // The engine sees the drawing buffer as its display: the picture is then
    // always the nominal virtual screen, shown at this scale, filling it.
    drawing_width = buffer_width;
    drawing_height = buffer_height;
    gl.Viewport(0, 0, (GLsizei)buffer_width, (GLsizei)buffer_height);
}

// WebGL has no alpha test and no multisample switch: the desktop state the
// renderer sets for them would be an error there, so it is left out.
static bool webgl_capability(GLenum cap) { return cap != 0x0BC0 /* ALPHA_TEST */ && cap != 0x809D /* MULTISAMPLE */; }
static void web_enable(GLenum cap)
{
    if (webgl_capability(cap)) glEnable(cap);
}
static void web_disable(GLenum cap)
{
    if (webgl_capability(cap)) glDisable(cap);
}

// The entry points come from emscripten's WebGL library, linked in; they are
// looked up by their names as any other platform's loader does.
static void* web_lookup(const char* name)
{
    struct Entry {
        const char* name;
        void* address;
    };
#define VELMORA_WEB_ENTRY(ret, name, params) {"gl" #name, (void*)&gl##name},
    static const Entry entries[] = {VELMORA_GL_11(VELMORA_WEB_ENTRY) VELMORA_GL_20(VELMORA_WEB_ENTRY)};
#undef VELMORA_WEB_ENTRY
    if (strcmp(name, "glEnable") == 0) return (void*)&web_enable;
    if (strcmp(name, "glDisable") == 0) return (void*)&web_disable;
    for (const Entry& entry : entries)
        if (strcmp(entry.name, name) == 0) return entry.address;
    return nullptr;
}

static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*)
{
    // Keys with Alt, Ctrl or the system key belong to the browser (reload,
    // close the tab, switch windows), as Alt keys belong to the system on the
    // desktop.
    if (event->altKey || event->ctrlKey || event->metaKey) return EM_FALSE;
    uint8_t code = web_virtual_key(event->code);
    if (!code) return EM_FALSE;
    pending.push_back(PageEvent{type == EMSCRIPTEN_EVENT_KEYDOWN ? EventKind::key_down : EventKind::key_up, code});
    // The page would scroll with the arrows and the space bar.
    return EM_TRUE;
}

static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*)
{
    pending.push_back(PageEvent{EventKind::focus_lost, 0});
    return EM_FALSE;
}

static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (event->hidden) pending.push_back(PageEvent{EventKind::focus_lost, 0});
    return EM_FALSE;
}

static EM_BOOL on_resize(int, const EmscriptenUiEvent*, void*)
{
    pending.push_back(PageEvent{EventKind::resized, 0});
    return EM_FALSE;
}

bool web_page_open(char* message, size_t message_size)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The picture is opaque and drawn in whole pixels: no alpha to blend the
    // page through, no smoothing, no depth or stencil.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) {
        snprintf(message, message_size, "this browser cannot show the game: it has no WebGL");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    const char* missing = gl_load(web_lookup);
    if (missing) {
        snprintf(message, message_size, "this browser's WebGL has no %s", missing);
        return false;
    }
    layout();

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_blur);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_resize);
    return true;
}

// Focus gone: every key this page holds is let go without a release, and the
// releases not yet read stay for the next update.
static void forget_held_keys()
{
    for (int code = 0; code < 256; code++) {
        if (!held[code]) continue;
        held[code] = false;
        input_key_cancel((uint32_t)code);
    }
}

void web_pump_events()
{
    for (const PageEvent& event : pending) {
        switch (event.kind) {
        case EventKind::key_down:  // repeats included: each sets the held flag again
            held[event.code] = true;
            input_key_down(event.code);
            break;
        case EventKind::key_up:
            if (!held[event.code]) break;
            held[event.code] = false;
            input_key_up(event.code);
            break;
        case EventKind::focus_lost:
            forget_held_keys();
            break;
        case EventKind::resized:
            layout();
            break;
        }
    }
    pending.clear();
}

void web_present(bool at_rest)
{
    page_next_frame(frame_ms, at_rest ? 1 : 0);
}

void web_wait_on_card(WebCard card)
{
    page_card(card == WebCard::play_again ? 1 : 0);
    // The keys that answered the card are not the game's.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const PageEvent& event) { return event.kind != EventKind::resized; }),
                  pending.end());
    memset(held, 0, sizeof held);
}

void web_page_fail(const char* message) { page_fail(message); }

void web_page_size(uint32_t* width, uint32_t* height)
{
    *width = drawing_width;
    *height = drawing_height;
}

uint8_t web_virtual_key(const char* code)
{
    if (!code) return 0;
    size_t length = strlen(code);
    // "KeyA".."KeyZ" and "Digit0".."Digit9" name the key by where it sits on a
    // US keyboard, whatever the layout types there.
    uint8_t key = KEY_NONE;
    if (length == 4 && strncmp(code, "Key", 3) == 0) key = key_of_letter(code[3]);
    if (length == 6 && strncmp(code, "Digit", 5) == 0) key = key_of_letter(code[5]);
    if (key != KEY_NONE) return key;
    // The function keys are left to the browser (F5 reloads, F11 is its own
    // full screen, F12 its tools): the game has no use for them in a page.
    struct Named {
        const char* code;
        uint8_t key;
    };
    static const Named NAMED[] = {
        {"Escape", KEY_ESCAPE},       {"Enter", KEY_ENTER},          {"NumpadEnter", KEY_ENTER},
        {"Space", KEY_SPACE},         {"Backspace", KEY_BACKSPACE},  {"Tab", KEY_TAB},
        {"ArrowLeft", KEY_LEFT},      {"ArrowUp", KEY_UP},           {"ArrowRight", KEY_RIGHT},
        {"ArrowDown", KEY_DOWN},      {"ShiftLeft", KEY_SHIFT},      {"ShiftRight", KEY_SHIFT},
        {"ControlLeft", KEY_CONTROL}, {"ControlRight", KEY_CONTROL},
    };
    for (const Named& named : NAMED)
        if (strcmp(named.code, code) == 0) return named.key;
    return 0;
}
