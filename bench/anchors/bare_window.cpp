// The bare window: the least a program can do to show the game's canvas, for
// the window pacing figures. An SDL2 window the size of the display with an
// OpenGL 2.0 context and vertical sync; every frame it uploads a canvas of the
// game's size, draws it as one quad over the whole display, swaps, and sleeps
// to the next deadline a display period after the last on an absolute
// CLOCK_MONOTONIC time. No clear (the quad covers every pixel), no blending, no
// finish, nothing read back.
//
//     bare_window FRAMES [STEPS]
//         prints: frames, cpu_ms_per_frame, interval p1/p50/p99 (ms),
//         first_present_at (the first swap's end, CLOCK_MONOTONIC s),
//         presents_at (each frame's end, after its swap and wait, CLOCK_MONOTONIC s)
//
// STEPS (default upload,quad) names what each frame does before its swap, to
// take a frame apart: any of clear (the whole display), upload, quad.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <vector>

static uint64_t monotonic_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000ull + (uint64_t)t.tv_nsec;
}

static void sleep_until_ns(uint64_t deadline)
{
    timespec at = {(time_t)(deadline / 1000000000ull), (long)(deadline % 1000000000ull)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

static double cpu_seconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 + (double)usage.ru_stime.tv_sec +
           (double)usage.ru_stime.tv_usec / 1e6;
}

int main(int argc, char** argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 600;
    const char* steps = argc > 2 ? argv[2] : "upload,quad";
    bool clear = strstr(steps, "clear") != nullptr, upload = strstr(steps, "upload") != nullptr,
         draw = strstr(steps, "quad") != nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode;
    SDL_GetCurrentDisplayMode(0, &mode);
    int rate = mode.refresh_rate >= 24 && mode.refresh_rate <= 500 ? mode.refresh_rate : 60;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, mode.w, mode.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);

    // The game's canvas: the display over the whole pixel scale of a 256 x 144 view.
    int scale = std::max(1, std::min(mode.w / 256, mode.h / 144));
    int w = mode.w / scale, h = mode.h / scale;
    std::vector<uint32_t> canvas((size_t)w * h, 0xFF402010u);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, canvas.data());

    // The least a GL 2.0 program draws a texture with: one quad, a shader that
    // samples it, the vertices in a buffer made once.
    const char* vertex = "attribute vec2 p; varying vec2 t;\n"
                         "void main() { t = vec2(p.x + 1.0, 1.0 - p.y) * 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fragment = "uniform sampler2D s; varying vec2 t;\n"
                           "void main() { gl_FragColor = texture2D(s, t); }\n";
    GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint buffer;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    uint64_t period = (uint64_t)(1e9 / rate);
    std::vector<uint64_t> presents;
    uint64_t first_present = 0;
    double cpu_start = cpu_seconds();
    uint64_t due = monotonic_ns() + period;
    for (int frame = 0; frame < frames; frame++) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        canvas[(size_t)frame % canvas.size()] ^= 0x00FFFFFFu;
        if (clear) glClear(GL_COLOR_BUFFER_BIT);
        if (upload) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, canvas.data());
        if (draw) glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        uint64_t now = monotonic_ns();
        if (frame == 0) first_present = now;
        if (now < due) {
            sleep_until_ns(due);
            due += period;
        } else {
            due = now + period;
        }
        presents.push_back(monotonic_ns());
    }
    double cpu = cpu_seconds() - cpu_start;
    std::vector<double> intervals;
    for (size_t k = 1; k < presents.size(); k++) intervals.push_back((double)(presents[k] - presents[k - 1]) / 1e6);
    std::sort(intervals.begin(), intervals.end());
    auto at = [&](double q) { return intervals.empty() ? 0.0 : intervals[(size_t)(q * (double)(intervals.size() - 1))]; };
    printf("frames %d\ncpu_ms_per_frame %.4f\ninterval_p1 %.3f\ninterval_p50 %.3f\ninterval_p99 %.3f\n", frames,
           cpu * 1000.0 / frames, at(0.01), at(0.5), at(0.99));
    printf("first_present_at %llu.%09llu\n", (unsigned long long)(first_present / 1000000000ull),
           (unsigned long long)(first_present % 1000000000ull));
    printf("presents_at");
    for (uint64_t at : presents) printf(" %.6f", (double)at / 1e9);
    printf("\n");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
