// The headless host: the virtual clock, the script, the event log and the
// picture the renderer asked the (null) GL to show.
#include "platform/headless/headless.h"

#include "core/clock.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"
#include "game/host_api.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>

// ---- The GL that keeps what it is shown --------------------------------------

struct HeadlessTexture {
    uint32_t width = 0, height = 0;
    // Row by row, one 32-bit word per texel. keep_tex_image sets the size and the pixels together,
    // so width x height matches the length.
    std::vector<uint32_t> pixels;
};

struct HeadlessQuad {
    // A copy, not a GL name: the texture may be uploaded anew or deleted before the picture is
    // composed.
    HeadlessTexture texture;
    // Six x, y pairs in display coordinates from -1 to 1, y up.
    float vertices[12];
};

// What one frame's draw phase put on the display: the clear, then the quads.
struct HeadlessPicture {
    float clear[3] = {0, 0, 0};
    // In drawing order, so the last one lies on top.
    std::vector<HeadlessQuad> quads;
};

// Keyed by GL name: keep_tex_image makes an entry and keep_delete_textures removes it.
static std::map<GLuint, HeadlessTexture> textures;
static GLuint bound_texture = 0;
static float clear_rgb[3] = {0, 0, 0};
// A draw takes whatever the latest whole upload left here, so the vertices must be uploaded before
// the draw call.
static float last_vertices[12] = {};
// The GL calls build this one and headless_present copies it to shown. Presenting does not empty
// it, so a frame that neither clears nor draws shows the previous picture again.
static HeadlessPicture drawing;
static HeadlessPicture shown;

static void GL_CALL keep_clear_color(GLfloat r, GLfloat g, GLfloat b, GLfloat)
{
    // As in GL, the colour takes effect at the next clear, not at once.
    clear_rgb[0] = r;
    clear_rgb[1] = g;
    clear_rgb[2] = b;
}

static void GL_CALL keep_clear(GLbitfield mask)
{
    // A clear that leaves the colour buffer out does not touch the picture; one that includes it
    // discards the quads drawn so far.
    if (!(mask & GL_COLOR_BUFFER_BIT)) return;
    drawing.quads.clear();
    memcpy(drawing.clear, clear_rgb, sizeof clear_rgb);
}

static void GL_CALL keep_bind_texture(GLenum, GLuint texture) { bound_texture = texture; }

// Format and type are ignored: the source is read as four bytes per texel. Null pixels leave the
// texture all zero, ready for keep_tex_sub_image to fill.
static void GL_CALL keep_tex_image(GLenum, GLint level, GLint, GLsizei width, GLsizei height, GLint, GLenum,
                                   GLenum, const void* pixels)
{
    if (level != 0 || width <= 0 || height <= 0) return;
    HeadlessTexture& texture = textures[bound_texture];
    texture.width = (uint32_t)width;
    texture.height = (uint32_t)height;
    texture.pixels.assign((size_t)width * (size_t)height, 0);
    if (pixels) memcpy(texture.pixels.data(), pixels, texture.pixels.size() * 4);
}

static void GL_CALL keep_tex_sub_image(GLenum, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                       GLenum, GLenum, const void* pixels)
{
    auto found = textures.find(bound_texture);
    if (level != 0 || !pixels || found == textures.end()) return;
    HeadlessTexture& texture = found->second;
    // As a real GL: a region outside the texture is refused whole.
    if (x < 0 || y < 0 || width < 0 || height < 0 || (uint32_t)x + (uint32_t)width > texture.width ||
        (uint32_t)y + (uint32_t)height > texture.height) {
        return;
    }
    const uint32_t* source = (const uint32_t*)pixels;
    // Source rows follow each other without gaps, while the target rows are a texture width apart.
    // In a texture 256 wide, a region at x 10, y 2 starts at index 2 * 256 + 10 = 522.
    for (GLsizei row = 0; row < height; row++) {
        memcpy(&texture.pixels[(size_t)(y + row) * texture.width + (size_t)x], source + (size_t)row * width,
               (size_t)width * 4);
    }
}

// The binding is left as it was. A draw under a deleted name finds no texture and records nothing.
static void GL_CALL keep_delete_textures(GLsizei n, const GLuint* names)
{
    for (GLsizei i = 0; names && i < n; i++) textures.erase(names[i]);
}

static void GL_CALL keep_buffer_sub_data(GLenum, GLintptr offset, GLsizeiptr size, const void* data)
{
    // The quad's vertices are recognised by an upload of exactly 12 floats, 48 bytes, at offset 0;
    // uploads of another size or place are dropped.
    if (offset == 0 && size == (GLsizeiptr)sizeof last_vertices && data) memcpy(last_vertices, data, sizeof last_vertices);
}

static void GL_CALL keep_draw_arrays(GLenum, GLint, GLsizei count)
{
    auto found = textures.find(bound_texture);
    // Two triangles need six vertices. A shorter draw, or one with a texture that has no image,
    // adds no quad.
    if (count < 6 || found == textures.end()) return;
    HeadlessQuad quad;
    quad.texture = found->second;
    memcpy(quad.vertices, last_vertices, sizeof last_vertices);
    drawing.quads.push_back(std::move(quad));
}

// Starts from the null table and replaces just the calls that decide the picture, so the
// renderer's remaining calls still have something to land on.
static GlFunctions keeping_gl()
{
    GlFunctions table = gl_null();
    table.ClearColor = keep_clear_color;
    table.Clear = keep_clear;
    table.BindTexture = keep_bind_texture;
    table.TexImage2D = keep_tex_image;
    table.TexSubImage2D = keep_tex_sub_image;
    table.DeleteTextures = keep_delete_textures;
    table.BufferSubData = keep_buffer_sub_data;
    table.DrawArrays = keep_draw_arrays;
    return table;
}

// ---- Composing the shown picture ---------------------------------------------

static float channel(uint32_t colour, int shift) { return (float)((colour >> shift) & 0xFF) / 255.0f; }

// The display's blending: premultiplied source over what is there.
static void blend(float* rgb, uint32_t texel)
{
    // The texel's colour already carries its alpha, so only the background is scaled. Texel
    // 0x80000000 over white has alpha 128 / 255 and leaves about 0.498 in each channel.
    float alpha = channel(texel, 24);
    for (int k = 0; k < 3; k++) rgb[k] = std::min(1.0f, channel(texel, 8 * k) + rgb[k] * (1.0f - alpha));
}

static uint32_t pack(const float* rgb)
{
    uint32_t colour = 0xFF000000u;
    // Rounds to the nearest byte. blend caps a channel at 1, which keeps the result within its
    // eight bits.
    for (int k = 0; k < 3; k++) colour |= (uint32_t)lroundf(rgb[k] * 255.0f) << (8 * k);
    return colour;
}

static Canvas* compose_canvas_size()
{
    if (shown.quads.empty()) {
        // With nothing drawn there is no texture to give the size; a view_half of 128 x 72 gives a
        // picture of 256 x 144.
        uint32_t width = (uint32_t)(view_half.x * 2.0f), height = (uint32_t)(view_half.y * 2.0f);
        Canvas* picture = canvas_new(size_make(width, height));
        canvas_fill(picture, pack(shown.clear));
        return picture;
    }
    // The last quad alone stands for the picture at this size, and its position on the display
    // plays no part.
    const HeadlessTexture& texture = shown.quads.back().texture;
    Canvas* picture = canvas_new(size_make(texture.width, texture.height));
    for (uint32_t i = 0; i < picture->pixel_count; i++) {
        float rgb[3] = {shown.clear[0], shown.clear[1], shown.clear[2]};
        blend(rgb, texture.pixels[i]);
        picture->pixels[i] = pack(rgb);
    }
    return picture;
}

static Canvas* compose_display_size()
{
    uint32_t width = screen_width, height = screen_height;
    Canvas* picture = canvas_new(size_make(width, height));
    // Three floats per display pixel, filled with the clear colour first, so pixels that no quad
    // covers keep it.
    std::vector<float> rgb((size_t)width * height * 3);
    for (size_t i = 0; i < (size_t)width * height; i++) memcpy(&rgb[i * 3], shown.clear, sizeof shown.clear);
    for (const HeadlessQuad& quad : shown.quads) {
        // The box starts inside out and grows over the six corners, so the order of the vertices
        // does not matter.
        float left = 1, right = -1, bottom = 1, top = -1;
        for (int k = 0; k < 12; k += 2) {
            left = std::min(left, quad.vertices[k]);
            right = std::max(right, quad.vertices[k]);
            bottom = std::min(bottom, quad.vertices[k + 1]);
            top = std::max(top, quad.vertices[k + 1]);
        }
        // An empty box covers no pixel, and its zero extent would be a divisor below.
        if (right <= left || top <= bottom) continue;
        const HeadlessTexture& texture = quad.texture;
        // Pixel centres inside the quad take the nearest texel, canvas row 0 at
        // the top, as the nearest-neighbour texture does on the display.
        for (uint32_t row = 0; row < height; row++) {
            float y = 1.0f - ((float)row + 0.5f) * 2.0f / (float)height;
            // The top edge is in and the bottom edge out, as the left is in and the right out
            // below, so two quads sharing an edge never both cover a pixel centre.
            if (y <= bottom || y > top) continue;
            uint32_t t = std::min(texture.height - 1, (uint32_t)((top - y) / (top - bottom) * (float)texture.height));
            for (uint32_t col = 0; col < width; col++) {
                float x = ((float)col + 0.5f) * 2.0f / (float)width - 1.0f;
                if (x < left || x >= right) continue;
                // The fraction across the quad times the texture width, cut to a whole texel. At
                // double size, column 5 of a 256-wide texture gives 2.75, so texel 2.
                uint32_t s = std::min(texture.width - 1, (uint32_t)((x - left) / (right - left) * (float)texture.width));
                blend(&rgb[((size_t)row * width + col) * 3], texture.pixels[(size_t)t * texture.width + s]);
            }
        }
    }
    for (size_t i = 0; i < (size_t)width * height; i++) picture->pixels[i] = pack(&rgb[i * 3]);
    return picture;
}

// The canvas is new on each call and belongs to the caller, who frees it with canvas_free.
Canvas* headless_shown(bool display_size)
{
    return display_size ? compose_display_size() : compose_canvas_size();
}

bool headless_capture_png(const char* path, bool display_size)
{
    Canvas* picture = headless_shown(display_size);
    std::vector<uint8_t> rgb((size_t)picture->pixel_count * 3);
    for (uint32_t i = 0; i < picture->pixel_count; i++) {
        for (int k = 0; k < 3; k++) rgb[(size_t)i * 3 + k] = (uint8_t)(picture->pixels[i] >> (8 * k));
    }
    // The last argument is the bytes per row, three for each pixel with no padding.
    bool written = stbi_write_png(path, (int)picture->width, (int)picture->height, 3, rgb.data(),
                                  (int)picture->width * 3) != 0;
    canvas_free(picture);
    return written;
}

// ---- The script ---------------------------------------------------------------

int headless_key_code(const char* name)
{
    if (!name || !*name) return -1;
    // Key names are tried first, so a name wins over the readings of the same text below.
    uint8_t named = key_named(name);
    if (named != KEY_NONE) return named;
    if (name[1] == '\0' && isalpha((unsigned char)name[0])) {
        // Lowercased first, so R and r name the same key.
        uint8_t code = key_for_char((char)tolower((unsigned char)name[0]));
        return code == KEY_NONE ? -1 : code;
    }
    char* end = nullptr;
    long code = strtol(name, &end, 10);
    // The whole word must be a number: 65 is a key code, 65x is not.
    if (*end == '\0' && code >= 1 && code <= 255) return (int)code;
    if (name[1] == '\0' && isdigit((unsigned char)name[0])) return name[0];
    return -1;
}

static std::vector<std::string> words(const char* line)
{
    std::vector<std::string> out;
    const char* p = line;
    // A # opens a comment only where a word would begin; inside a word, as in shot#1.png, it is an
    // ordinary character.
    while (*p && *p != '#') {
        while (*p && isspace((unsigned char)*p)) p++;
        if (!*p || *p == '#') break;
        const char* start = p;
        while (*p && !isspace((unsigned char)*p)) p++;
        out.emplace_back(start, p);
    }
    return out;
}

bool headless_script_line(HeadlessScript& script, const char* line, std::string* error)
{
    std::vector<std::string> w = words(line ? line : "");
    // A blank or comment line is a success that adds no event. A faulty line adds none either,
    // since the push comes after its checks.
    if (w.empty()) return true;
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (w[0] == "until") {
        if (w.size() < 2) return fail("until names a state: rest, or a note such as \"level 2\"");
        std::string state = w[1];
        // The words are joined by single spaces, so extra spacing in the script does not matter,
        // but the note must match the result exactly.
        for (size_t i = 2; i < w.size(); i++) state += " " + w[i];
        script.events.push_back(ScriptEvent{0, ScriptVerb::Until, 0, state, ScriptWhen::Until});
        return true;
    }
    bool after = w[0][0] == '+';
    const char* number = w[0].c_str() + (after ? 1 : 0);
    char* end = nullptr;
    unsigned long long frame = strtoull(number, &end, 10);
    // The digit test refuses what strtoull would let through: a lone +, or a second sign as in
    // +-5.
    if (*end != '\0' || !isdigit((unsigned char)number[0]))
        return fail("a line starts with a frame number, +frames or until, not \"" + w[0] + "\"");
    if (w.size() < 2) return fail("a verb follows the frame number");

    ScriptEvent event{frame, ScriptVerb::Key, 0, {}, after ? ScriptWhen::After : ScriptWhen::At};
    const std::string& verb = w[1];
    // The words after the frame and the verb; each verb checks this count before it reads w[2].
    size_t arguments = w.size() - 2;
    if (verb == "key" || verb == "down" || verb == "up") {
        if (arguments != 1) return fail(verb + " takes one key name");
        int code = headless_key_code(w[2].c_str());
        if (code < 0) return fail("unknown key \"" + w[2] + "\"");
        event.verb = verb == "key" ? ScriptVerb::Key : verb == "down" ? ScriptVerb::Down : ScriptVerb::Up;
        event.code = (uint32_t)code;
    } else if (verb == "close") {
        if (arguments != 0) return fail("close takes nothing");
        event.verb = ScriptVerb::Close;
    } else if (verb == "capture") {
        if (arguments != 1) return fail("capture takes one file name");
        event.verb = ScriptVerb::Capture;
        event.path = w[2];
    } else {
        return fail("unknown verb \"" + verb + "\"");
    }
    script.events.push_back(event);
    return true;
}

bool headless_script_parse(HeadlessScript& script, const char* text, std::string* error)
{
    const char* p = text ? text : "";
    for (int number = 1; *p; number++) {
        // Lines end at the newline; a carriage return before it is white space to words and drops
        // out there.
        const char* end = strchr(p, '\n');
        std::string line = end ? std::string(p, end) : std::string(p);
        std::string why;
        // Parsing stops at the first faulty line, but the events of the lines before it stay in
        // the script.
        if (!headless_script_line(script, line.c_str(), &why)) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (!end) break;
        p = end + 1;
    }
    return true;
}

// ---- The run ------------------------------------------------------------------

static const HeadlessOptions* run_options = nullptr;
// Points into the headless_run under way and is null outside it, so the logging functions may be
// called only during a run.
static HeadlessResult* run_result = nullptr;
// A copy, so sorting it leaves the caller's script as it was.
static std::vector<ScriptEvent> run_events;
static size_t next_event = 0;
// Where the script stands: the frame in which its last line acted, the notes
// given up to then, and the lines acting in this frame.
static uint64_t base_frame = 0;
// Tells "no line has acted yet" from "a line acted in frame 0", since base_frame is 0 in both
// cases. Without it an until on the first line could not hold in frame 0.
static bool script_started = false;
static std::vector<std::string> notes;
// The number of notes when the last line acted; an until line looks at those from here on.
static size_t notes_mark = 0;
// Indices into run_events. headless_pump fills it and headless_present reads it later in the same
// frame, for the captures.
static std::vector<size_t> acting;
// Counts through the whole run, across restarts, so script frames and log lines share one
// numbering.
static uint64_t frame_number = 0;
static uint64_t period_ns = 0;
static bool in_lifetime = false;
// Each run starts its clock an hour past where the last one stopped, so its
// first update is skipped as after any program start.
static uint64_t next_clock_start = 3600ull * VIRTUAL_CLOCK_HZ;

static void log_event(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // A longer text is cut at 1023 characters.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = std::to_string(frame_number) + " " + text;
    if (run_options->log) {
        fprintf(run_options->log, "%s\n", line.c_str());
        // Flushed line by line, so the log is complete up to the last event even if the program
        // dies.
        fflush(run_options->log);
    }
    run_result->log.push_back(std::move(line));
}

// A lifetime begins inside game_start, before its first input step: whatever
// it logs (the cues game_load starts) comes after its start line.
static void note_lifetime()
{
    // Called from each hook that may be first to hear of a new lifetime; the flag lets one of them
    // log the start, and headless_present lowers it when the lifetime stops.
    if (in_lifetime || !game_running) return;
    in_lifetime = true;
    run_result->lifetimes++;
    log_event("start %u", run_result->lifetimes);
}

static void log_sound(const char* path)
{
    note_lifetime();
    log_event("sound %s", path);
}

// Logs and returns to its caller; it does not end the program itself.
static void log_fatal(const char* message)
{
    note_lifetime();
    log_event("fatal %s", message);
    fprintf(stderr, "velmora-headless: %s\n", message);
}

static void log_note(const char* event)
{
    note_lifetime();
    notes.push_back(event);
    log_event("%s", event);
}

bool headless_noted(const char* note)
{
    // Searches the notes of the whole run, where state_holds looks only past notes_mark.
    return note && std::find(notes.begin(), notes.end(), note) != notes.end();
}

static bool state_holds(const std::string& state)
{
    // Rest is asked of the game at this moment; other states are notes, which stay true once given
    // until the next line acts.
    if (state == "rest") return game_at_rest();
    for (size_t i = notes_mark; i < notes.size(); i++)
        if (notes[i] == state) return true;
    return false;
}

static void script_acted()
{
    script_started = true;
    // Later + lines count from this frame, and notes given before now no longer satisfy an until.
    base_frame = frame_number;
    notes_mark = notes.size();
}

// The lines due in this frame, in script order; an until line that does not
// hold yet holds back everything after it.
static void collect_acting()
{
    acting.clear();
    while (next_event < run_events.size()) {
        const ScriptEvent& event = run_events[next_event];
        if (event.when == ScriptWhen::Until) {
            // The game must have run since the line before acted: a key
            // released this frame has not moved anything yet.
            if (script_started && frame_number == base_frame) break;
            if (!state_holds(event.path)) break;
            log_event("until %s", event.path.c_str());
        } else {
            // After a line that acted in frame 10, +5 is due in frame 15. A plain frame number
            // already past, say 20 when an until held until 30, acts at once.
            uint64_t due = event.when == ScriptWhen::After ? base_frame + event.frame : event.frame;
            // Stops rather than skips, so no line overtakes an earlier one.
            if (due > frame_number) break;
            acting.push_back(next_event);
        }
        // Done line by line inside the loop, so a +0 line acts in the same frame as the one before
        // it.
        script_acted();
        next_event++;
    }
}

static void headless_pump()
{
    // Before the events, so that the start line precedes the key lines in the log.
    note_lifetime();
    collect_acting();
    for (size_t i : acting) {
        const ScriptEvent& event = run_events[i];
        switch (event.verb) {
        case ScriptVerb::Key:
        case ScriptVerb::Down:
            input_key_down(event.code);
            log_event("key-down %u", event.code);
            // down stops here and leaves the key held; key falls through and releases it in the
            // same frame.
            if (event.verb == ScriptVerb::Down) break;
            [[fallthrough]];
        case ScriptVerb::Up:
            input_key_up(event.code);
            log_event("key-up %u", event.code);
            break;
        case ScriptVerb::Close:
            quit_requested = true;
            log_event("close");
            break;
        // Nothing to do yet: a capture waits for headless_present, when this frame's picture is
        // finished.
        case ScriptVerb::Capture:
        case ScriptVerb::Until:
            break;
        }
    }
    uint64_t limit = run_options->frame_limit;
    // Frames count from 0, so a limit of 100 asks to close in frame 99, the hundredth. A limit of
    // 0 means none, and a close already asked for is not logged twice.
    if (limit > 0 && frame_number + 1 >= limit && !quit_requested) {
        quit_requested = true;
        log_event("close frame-limit");
    }
}

static void headless_present()
{
    // Copied before the captures and after_frame, which both look at the picture just presented.
    shown = drawing;
    for (size_t i : acting) {
        const ScriptEvent& event = run_events[i];
        if (event.verb != ScriptVerb::Capture) continue;
        bool display = run_options->capture_display;
        if (headless_capture_png(event.path.c_str(), display)) {
            // Composed a second time just to log its size.
            Canvas* picture = headless_shown(display);
            log_event("capture %s %ux%u", event.path.c_str(), picture->width, picture->height);
            canvas_free(picture);
        } else {
            run_result->captures_written = false;
            log_event("capture-failed %s", event.path.c_str());
        }
    }
    if (run_options->after_frame) run_options->after_frame(frame_number);
    if (quit_requested) {
        log_event("stop %s", restart_requested ? "restart" : "quit");
        // After a restart the next hook then logs a new start line.
        in_lifetime = false;
    }
    // Raised last, so the captures, after_frame and the stop line carry the number of the frame
    // they belong to.
    frame_number++;
    run_result->frames = frame_number;
    virtual_clock_advance_ns(period_ns);
}

HeadlessResult headless_run(const HeadlessOptions& options, const HeadlessScript& script)
{
    HeadlessResult result;
    run_options = &options;
    run_result = &result;
    run_events = script.events;
    // Plain frame numbers may be written in any order and are sorted. One + or until line makes
    // the order itself meaningful, so such a script runs as written.
    bool by_frame = std::all_of(run_events.begin(), run_events.end(),
                                [](const ScriptEvent& e) { return e.when == ScriptWhen::At; });
    if (by_frame) {
        // Stable, so lines for the same frame keep their script order.
        std::stable_sort(run_events.begin(), run_events.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    }
    next_event = 0;
    base_frame = 0;
    script_started = false;
    notes.clear();
    notes_mark = 0;
    acting.clear();
    frame_number = 0;
    in_lifetime = false;
    // These are statics that outlive a run; the textures and pictures of an earlier one must not
    // show up in this one.
    textures.clear();
    drawing = HeadlessPicture{};
    shown = HeadlessPicture{};

    // A copy taken before anything is replaced; it is put back at the end, so the caller gets its
    // own services again.
    const PlatformServices saved = platform();
    GlFunctions saved_gl = gl;
    gl = keeping_gl();

    virtual_clock_install(next_clock_start);
    // Read again after the virtual clock is installed, so that whatever it changed in the services
    // is kept and only the fields below are replaced.
    PlatformServices services = platform();
    services.display_width = options.width;
    services.display_height = options.height;
    services.refresh_hz = options.refresh_hz;
    services.sound_play = log_sound;
    services.fatal_error = log_fatal;
    services.note = log_note;
    services.pump_events = headless_pump;
    services.present = headless_present;
    platform_install(services);
    // Milliseconds to whole nanoseconds: a frame_ms of 20 gives 20,000,000. headless_present
    // advances the clock by this much per frame.
    period_ns = (uint64_t)llround(frame_ms * 1e6);

    const LifetimeHooks saved_hooks = game_hooks();
    game_set_hooks(game_lifetime_hooks());
    host_run();
    // Logged while run_result is still set, as log_event writes through it.
    log_event("exit");
    game_set_hooks(saved_hooks);

    next_clock_start = virtual_clock_now_ns() + 3600ull * VIRTUAL_CLOCK_HZ;
    platform_install(saved);
    gl = saved_gl;
    // Both point at objects that may end with this call, so they are cleared before it returns.
    run_options = nullptr;
    run_result = nullptr;
    return result;
}
