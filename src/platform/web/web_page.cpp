// The canvas, the WebGL context and the page's events. The page's own script
// (shell.html) lays the page out and draws the loading bar, the cards and the
// notices in the game's font; this side talks to it through Module.velmoraPage.
#include "platform/web/web_page.h"

#include "core/input.h"
#include "core/engine.h"
#include "core/keys.h"
#include "core/platform.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "platform/web/web_keys.h"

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

enum class EventKind { key_down, key_up, focus_lost, resized, text, pointer };
struct PageEvent {
    EventKind kind;
    uint8_t code;
    char text[8] = {};     // one character typed, UTF-8
    int32_t x = 0, y = 0;  // a press, in drawing-buffer pixels
};
// What the browser delivered since the last pump, in order.
static std::vector<PageEvent> pending;

// Keys this page saw go down and not yet up: only their releases count, so a
// key let go while the page had no focus is not taken as a move later.
static bool held[256];

// clang-format off
EM_JS(void, page_layout, (int* out), {
    // The page places the canvas, its overlay and the buttons (shell.html) and
    // says the picture's scale, its top-left corner in device pixels, and
    // whether the browser scales the canvas to its place pixel for pixel.
    const placed = Module.velmoraPage.layout();
    for (let i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = placed[i];
});

EM_JS(void, page_wake, (), {
    Module.velmoraWoken = true;
    if (Module.velmoraWake) Module.velmoraWake();
});

EM_JS(void, page_woken_clear, (), {
    Module.velmoraWoken = false;
});

// Whether a test counts the page's frames (the hook below): the page then
// runs every browser frame's pass, so the test sees each one.
EM_JS(int, page_frames_counted, (), {
    const hooks = window.velmoraHooks;
    return hooks && hooks.frame ? 1 : 0;
});

// At rest in a player's page: no browser frame at all until input or the
// deadline (on the page's clock, in ms), then straight back to the game, which
// runs the rest's passes by the clock. Only a frame that draws waits for the
// browser's next one. A deadline already past still lets the browser run.
EM_ASYNC_JS(void, page_rest_until, (double until), {
    if (Module.velmoraWoken) return;
    await new Promise((resolve) => {
        Module.velmoraWake = resolve;
        // Never early: a pass before the due change would find nothing new.
        if (until !== Infinity) setTimeout(resolve, Math.max(0, Math.ceil(until - performance.now())));
    });
    Module.velmoraWake = null;
});

// At rest with the frames counted: browser frames until input or the
// deadline, each frame's time kept in times (at most most of them); their
// number.
EM_ASYNC_JS(int, page_rest_frames, (int at_rest, double until, double* times, int most), {
    const hooks = window.velmoraHooks;
    let waited = 0;
    // A little early rather than late: a pass a frame too soon shows nothing
    // new and rests again; one a frame too late would show the change late.
    const margin = 1.0;
    for (;;) {
        // A test that stops counting leaves the rest to a player's page.
        if (Module.velmoraWoken || waited >= most || !hooks.frame) break;
        const now = performance.now();
        if (now >= until - margin) break;
        HEAPF64[(times >> 3) + waited] = now;
        waited++;
        const hold = hooks.frame(at_rest !== 0);
        if (hold) await hold;
        await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    return waited;
});

EM_ASYNC_JS(void, page_next_frame, (int at_rest), {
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
    // One frame of the game for every frame the browser gives, whatever its
    // rate (60, 120, 144 Hz or unthrottled): the game's time follows the clock.
    // None come while the page is hidden, so a hidden tab pauses.
    await new Promise((resolve) => requestAnimationFrame(resolve));
});

EM_ASYNC_JS(void, page_card, (int play_again), {
    await Module.velmoraPage.card(play_again ? 'play-again' : 'paused');
});

EM_JS(void, page_fail, (const char* message), {
    Module.velmoraPage.fail(UTF8ToString(message));
});

EM_JS(void, page_scene, (const char* note), {
    if (Module.velmoraPage) Module.velmoraPage.scene(UTF8ToString(note));
});

EM_JS(void, page_notice, (const char* first, const char* second), {
    Module.velmoraPage.notice([UTF8ToString(first), UTF8ToString(second)]);
});
// clang-format on

// An event for the next pump; a page waiting at rest hears of it at once.
static void queue_event(const PageEvent& event)
{
    pending.push_back(event);
    page_wake();
}

static void layout()
{
    int placed[4] = {1, 0, 0, 0};
    page_layout(placed);
    // Where the browser scales the canvas pixel for pixel, the drawing buffer
    // is the picture itself: the browser makes each pixel a square of the
    // scale's device pixels, as the game's quad would, without the game
    // drawing them all.
    uint32_t scale = placed[3] ? 1 : placed[0] > 0 ? (uint32_t)placed[0] : 1;
    uint32_t buffer_width = VIRTUAL_WIDTH * scale;
    uint32_t buffer_height = VIRTUAL_HEIGHT * scale;
    emscripten_set_canvas_element_size(CANVAS, (int)buffer_width, (int)buffer_height);
    // The engine sees the drawing buffer as its display: the picture is then
    // always the nominal virtual screen, filling it.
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
    // A key that types one character (its key is that character, in the
    // player's layout): text for a name being typed, besides the key itself.
    size_t length = strlen(event->key);
    unsigned char lead = (unsigned char)event->key[0];
    size_t one = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && length > 0 && length == one && length < sizeof PageEvent{}.text) {
        PageEvent typed{EventKind::text, 0};
        memcpy(typed.text, event->key, length);
        queue_event(typed);
    }
    uint8_t code = web_virtual_key(event->code);
    if (!code) return EM_FALSE;
    queue_event(PageEvent{type == EMSCRIPTEN_EVENT_KEYDOWN ? EventKind::key_down : EventKind::key_up, code});
    // The page would scroll with the arrows and the space bar.
    return EM_TRUE;
}

// A click on the canvas, or a tap (the browser's mouse press after a touch that
// did not move: a swipe, which the page takes as a move, makes none), in the
// drawing buffer's pixels.
static void pointer_at(double css_x, double css_y)
{
    double width = 0, height = 0;
    emscripten_get_element_css_size(CANVAS, &width, &height);
    if (width <= 0 || height <= 0) return;
    PageEvent press{EventKind::pointer, 0};
    press.x = (int32_t)(css_x * (double)drawing_width / width);
    press.y = (int32_t)(css_y * (double)drawing_height / height);
    queue_event(press);
}

static EM_BOOL on_mouse_down(int, const EmscriptenMouseEvent* event, void*)
{
    if (event->button == 0) pointer_at((double)event->targetX, (double)event->targetY);
    return EM_FALSE;
}

static EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*)
{
    queue_event(PageEvent{EventKind::focus_lost, 0});
    return EM_FALSE;
}

static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (event->hidden) queue_event(PageEvent{EventKind::focus_lost, 0});
    return EM_FALSE;
}

static EM_BOOL on_resize(int, const EmscriptenUiEvent*, void*)
{
    queue_event(PageEvent{EventKind::resized, 0});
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
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, on_mouse_down);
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
    page_woken_clear();
    bool pause = false;
    for (const PageEvent& event : pending) {
        switch (event.kind) {
        case EventKind::key_down:  // repeats included: each sets the held flag again
            held[event.code] = true;
            // Escape is the page's own: it pauses where the game stands, unless
            // the game takes it as its way back.
            if (event.code != KEY_ESCAPE || engine.escape_goes_back) input_key_down(event.code);
            break;
        case EventKind::key_up:
            if (!held[event.code]) break;
            held[event.code] = false;
            if (event.code == KEY_ESCAPE && !engine.escape_goes_back)
                pause = true;
            else
                input_key_up(event.code);
            break;
        case EventKind::focus_lost:
            forget_held_keys();
            break;
        case EventKind::resized:
            layout();
            break;
        case EventKind::text:
            input_text(event.text);
            break;
        case EventKind::pointer:
            input_pointer_press(event.x, event.y);
            break;
        }
        if (pause) break;
    }
    pending.clear();
    // The lifetime goes on under the card: the board, the moves and what undo
    // can take back stay as they are. The wait is not game time: the frame
    // after it is a stall, which the engine does not play catch-up for.
    if (pause) {
        forget_held_keys();
        web_wait_on_card(WebCard::paused);
    }
}

void web_page_note(const char* event) { page_scene(event); }

void web_page_notice(const char* first, const char* second) { page_notice(first, second); }

void web_present(bool at_rest)
{
    page_next_frame(at_rest ? 1 : 0);
}

std::vector<double> web_present_resting(bool at_rest, double until_ms)
{
    if (!page_frames_counted()) {
        // The frame that drew last has been shown; the passes go by the clock.
        page_rest_until(until_ms);
        game_rest_end();
        return {};
    }
    page_next_frame(at_rest ? 1 : 0);
    // A second of frames at the most, as the longest rest played catch-up.
    std::vector<double> times(240);
    int waited = page_rest_frames(at_rest ? 1 : 0, until_ms, times.data(), (int)times.size());
    times.resize((size_t)waited);
    return times;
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
