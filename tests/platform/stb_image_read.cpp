// stb_image's implementation (Debian's libstb-dev), to read captures back.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
