// The Windows OpenGL context: the WGL extensions loaded through a hidden
// bootstrap window, the OpenGL 2.0 context on the game window with vertical
// sync, and the present step.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Opens the hidden bootstrap window of the class, makes a legacy context on it
// and loads the extension entry points; everything it made is released again.
// Empty when done; else the first step that failed, as the message to show.
std::string win32_gl_bootstrap(const WNDCLASSEXA& description, HINSTANCE instance, uint32_t width, uint32_t height);
// The ARB pixel format and OpenGL 2.0 context on the window, current, swap
// interval 1, the GL table filled. Empty when made; else what went wrong.
std::string win32_gl_create_context(HWND window);
// The host loop's present step: glFinish, SwapBuffers, then the pacing.
void win32_gl_present();
// Lets go of the window's device context, at teardown.
void win32_gl_release(HWND window);
