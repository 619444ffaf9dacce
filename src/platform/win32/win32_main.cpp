// velmora.exe: the Windows entry. A second run that only shows a message box
// (win32_host.cpp) ends there; otherwise the shared start-up runs with the
// Windows host's own steps: the priorities, the window class, the WGL
// extensions through a hidden bootstrap window, the full-screen popup with an
// OpenGL 2.0 context and vertical sync, the message pump as the input step
// and glFinish plus SwapBuffers as the present step.
#include "platform/host_boot.h"
#include "platform/win32/win32_host.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int box_exit = 0;
    if (win32_run_as_box(&box_exit)) return box_exit;
    // Every normal end is a success, whatever message was taken last.
    return host_boot(win32_boot(instance));
}
