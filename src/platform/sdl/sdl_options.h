// The desktop game's command line: --help and --version print and end the
// program, anything else is refused with the usage. Read before SDL starts, so
// neither needs a display.
#pragma once

// -1 when the game is to start, else the code to exit with.
int sdl_options(int argc, char** argv);
