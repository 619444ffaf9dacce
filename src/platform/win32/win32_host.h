// The Windows host: its table of services and its own steps of the start-up
// (platform/host_boot.h).
#pragma once

#include "platform/host_boot.h"

#include <windows.h>

// What the Windows host gives the engine, and why it gives none of the rest.
HostServices win32_services();
// The whole start-up of the Windows host for the program's instance.
HostBoot win32_boot(HINSTANCE instance);

// A stop's message box is shown by a second run of the program that does
// nothing else; true in that run, with the code to exit with.
bool win32_run_as_box(int* exit_code);
