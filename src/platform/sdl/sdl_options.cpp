/*
 * Judges the first argument alone: help and version go to stdout with code 0, any other to stderr
 * with code 2.
 */
#include "platform/sdl/sdl_options.h"

#include "velmora_help.h"

#include <cstdio>
#include <cstring>
#include <string_view>

int sdl_options(int argc, char** argv)
{
    if (argc < 2) return -1;
    const char* arg = argv[1];
    if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
        fputs(VELMORA_HELP, stdout);
        return 0;
    }
    if (strcmp(arg, "--version") == 0) {
        printf("velmora %s\n", VELMORA_VERSION);
        return 0;
    }
    // The usage is the help text's first line.
    std::string_view usage = VELMORA_HELP;
    usage = usage.substr(0, usage.find('\n'));
    // The cut view has no NUL at its end, so %.*s needs its size to stop there.
    fprintf(stderr, "velmora: unknown option %s\n%.*s\nvelmora --help tells more.\n", arg, (int)usage.size(),
            usage.data());
    return 2;
}
