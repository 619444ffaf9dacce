#include "platform/sdl/sdl_options.h"

#include "velmora_help.h"

#include <cstdio>
#include <cstring>
#include <string_view>

int sdl_options(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(VELMORA_HELP, stdout);
            return 0;
        }
        if (strcmp(arg, "--version") == 0) {
            printf("velmora %s\n", VELMORA_VERSION);
            return 0;
        }
        std::string_view help = VELMORA_HELP;
        std::string_view usage = help.substr(0, help.find('\n'));
        fprintf(stderr, "velmora: unknown option %s\n%.*s\nvelmora --help tells more.\n", arg, (int)usage.size(),
                usage.data());
        return 2;
    }
    return -1;
}
