// velmora on Linux: the command line, then the shared start-up with the SDL
// host's own steps (sdl_host.cpp).
#include "platform/host_boot.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_options.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    int code = sdl_options(argc, argv);
    if (code >= 0) return code;
    char* base = SDL_GetBasePath();
    HostBoot boot = sdl_boot(base, VELMORA_DATA_DIR);
    SDL_free(base);
    return host_boot(boot);
}
