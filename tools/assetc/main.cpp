// assetc: builds the game's runtime files from content/, renders the contact
// sheet, and converts single pictures.
//   assetc build <content dir> <assets dir> [<desktop dir>]
//   assetc contact <assets dir> <out.png>
//   assetc png2px <in.png> <out.px>
//   assetc manifest <assets dir> <file>...
#include "contact.h"
#include "content.h"
#include "manifest_write.h"
#include "png.h"

#include <cstdio>
#include <cstring>

// Picks one of four commands from the first argument and turns its outcome into an exit code: 0
// for success, 1 when the work failed, 2 when the command line was not understood. Failures go to
// stderr with the program's name in front.
static int usage()
{
    fprintf(stderr,
            "usage: assetc build <content dir> <assets dir> [<desktop dir>]\n"
            "       assetc contact <assets dir> <out.png>\n"
            "       assetc png2px <in.png> <out.px>\n"
            "       assetc manifest <assets dir> <file>...\n");
    return 2;
}

int main(int argc, char** argv)
{
    // Tested before the argument count check below, since it takes any number of files from one
    // upwards.
    if (argc >= 4 && strcmp(argv[1], "manifest") == 0) {
        std::string error;
        if (!manifest_write(argv[2], std::vector<std::string>(argv + 3, argv + argc), &error)) {
            fprintf(stderr, "assetc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    bool building = argc >= 2 && strcmp(argv[1], "build") == 0;
    // Past this point argv[1] to argv[3] exist, and a fifth argument is possible only for build.
    if (argc != 4 && !(building && argc == 5)) return usage();
    if (building) {
        ContentBuild build;
        build.content = argv[2];
        build.out = argv[3];
        if (argc == 5) build.desktop = argv[4];
        bool ok = content_build(build);
        content_free(build);
        // The messages are read after content_free, so that call has to leave build.errors intact.
        for (const std::string& error : build.errors) fprintf(stderr, "assetc: %s\n", error.c_str());
        return ok ? 0 : 1;
    }
    if (strcmp(argv[1], "contact") == 0) {
        std::string error;
        if (!contact_sheet_write(argv[2], argv[3], error)) {
            fprintf(stderr, "assetc: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (strcmp(argv[1], "png2px") == 0) {
        std::string error;
        Canvas* canvas = png_read(argv[2], error);
        if (!canvas) {
            fprintf(stderr, "assetc: %s\n", error.c_str());
            return 1;
        }
        ContentBuild build;
        // The writer takes a folder and a name within it, so the path is split: art/a.px becomes
        // art and a.px.
        build.out = std::filesystem::path(argv[3]).parent_path();
        content_write_px(build, std::filesystem::path(argv[3]).filename().string(), canvas);
        canvas_free(canvas);
        for (const std::string& e : build.errors) fprintf(stderr, "assetc: %s\n", e.c_str());
        return build.errors.empty() ? 0 : 1;
    }
    return usage();
}
