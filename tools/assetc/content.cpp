// The build driver and the writers shared by every step.
#include "content.h"

#include "core/files.h"
#include "png.h"
#include "steps.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Turns the content folder into runtime files by running a fixed table of steps over one shared
// ContentBuild. content_build loads the palette, then runs the steps in table order and stops
// after the first that adds to build.errors. The helpers below read sources and write results for
// the steps, and they report faults into that same list, so a null or empty result goes with a
// message there, except where a picture simply has no source.
const ContentStep CONTENT_STEPS[] = {
    {"font", build_font},         // first: the pictures below write with it
    {"pictures", build_pictures},
    {"videos", build_videos},
    {"sounds", build_sounds},
    {"icon", build_icon},
    {"levels", build_levels},
};
// Other files see the table only as an array of unknown length, so the count has to be taken here.
const size_t CONTENT_STEP_COUNT = sizeof(CONTENT_STEPS) / sizeof(CONTENT_STEPS[0]);

void content_fail(ContentBuild& build, const std::string& message) { build.errors.push_back(message); }

bool content_build(ContentBuild& build)
{
    std::string error;
    if (!palette_parse(content_read_text(build, "palette.txt"), build.palette, error)) {
        content_fail(build, "palette.txt: " + error);
        return false;
    }
    for (size_t i = 0; i < CONTENT_STEP_COUNT; i++) {
        // Steps return nothing, so a longer error list is the only sign that one failed.
        size_t before = build.errors.size();
        try {
            CONTENT_STEPS[i].run(build);
        } catch (const std::exception& e) {
            // Turned into a message so that the size check below also catches a step that threw.
            content_fail(build, e.what());
        }
        // A later step may rely on what this one made (the font), so stop here.
        if (build.errors.size() > before) return false;
    }
    return true;
}

void content_free(ContentBuild& build)
{
    text_font_free(build.font);
}

bool content_exists(const ContentBuild& build, const std::string& relative)
{
    return std::filesystem::is_regular_file(build.content / relative);
}

std::string content_read_text(ContentBuild& build, const std::string& relative)
{
    // An empty file also gives an empty string but records no fault; only the error list tells the
    // two apart.
    if (!content_exists(build, relative)) {
        content_fail(build, relative + ": missing");
        return {};
    }
    char* text = file_read_text((build.content / relative).string().c_str());
    // The copy ends at the first zero byte. The buffer from file_read_text belongs to this
    // function and is freed once copied.
    std::string result(text);
    free(text);
    return result;
}

Canvas* content_picture(ContentBuild& build, const std::string& stem)
{
    std::string error;
    // A PNG that exists but cannot be read ends the search with a fault; the .txt beside it is not
    // tried.
    if (content_exists(build, stem + ".png")) {
        Canvas* canvas = png_read((build.content / (stem + ".png")).string(), error);
        if (!canvas) content_fail(build, error);
        return canvas;
    }
    if (content_exists(build, stem + ".txt")) {
        Canvas* canvas = pixmap_parse(content_read_text(build, stem + ".txt"), build.palette, error);
        if (!canvas) content_fail(build, stem + ".txt: " + error);
        return canvas;
    }
    return nullptr;
}

Canvas* content_picture_sized(ContentBuild& build, const std::string& stem, uint32_t width, uint32_t height)
{
    Canvas* canvas = content_picture(build, stem);
    if (!canvas) {
        // Null can also mean a broken source, which has already left its own message, so this one
        // is added only while the list is empty.
        if (build.errors.empty()) content_fail(build, stem + ": no .png or .txt source");
        return nullptr;
    }
    if (canvas->width != width || canvas->height != height) {
        content_fail(build, stem + ": is " + std::to_string(canvas->width) + " x " + std::to_string(canvas->height) +
                                ", the game needs " + std::to_string(width) + " x " + std::to_string(height));
        // The caller gets null and could not free the canvas itself.
        canvas_free(canvas);
        return nullptr;
    }
    return canvas;
}

std::vector<uint8_t> px_encode(const Canvas* canvas)
{
    std::vector<uint8_t> bytes(PX_HEADER_BYTES + canvas->byte_size);
    // Low byte first: a width of 300 is stored as 44, 1, since 300 = 1 * 256 + 44.
    bytes[0] = (uint8_t)canvas->width;
    bytes[1] = (uint8_t)(canvas->width >> 8);
    bytes[2] = (uint8_t)canvas->height;
    bytes[3] = (uint8_t)(canvas->height >> 8);
    memcpy(bytes.data() + PX_HEADER_BYTES, canvas->pixels, canvas->byte_size);
    return bytes;
}

static void write_under(ContentBuild& build, const std::filesystem::path& root, const std::string& relative,
                        const std::vector<uint8_t>& bytes)
{
    std::filesystem::path path = root / relative;
    std::error_code ec;
    // The error code keeps this call from throwing; a folder that could not be made shows up in
    // the check after the write.
    std::filesystem::create_directories(path.parent_path(), ec);
    file_write(bytes.data(), (uint32_t)bytes.size(), path.string().c_str());
    // file_write stays silent by design; the build may not.
    if (!std::filesystem::is_regular_file(path) || std::filesystem::file_size(path) != bytes.size())
        content_fail(build, path.string() + ": could not be written");
}

void content_write(ContentBuild& build, const std::string& relative, const std::vector<uint8_t>& bytes)
{
    write_under(build, build.out, relative, bytes);
}

void content_write_desktop(ContentBuild& build, const std::string& relative, const std::vector<uint8_t>& bytes)
{
    write_under(build, build.desktop, relative, bytes);
}

void content_write_px(ContentBuild& build, const std::string& relative, const Canvas* canvas)
{
    // Each side has two bytes in the header, so 65536 would be stored as 0. px_encode cuts the
    // value silently, which is why the check comes before it.
    if (canvas->width > 65535 || canvas->height > 65535) {
        content_fail(build, relative + ": too large for the .px format");
        return;
    }
    content_write(build, relative, px_encode(canvas));
}
