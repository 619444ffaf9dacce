// The icon step: the window icon among the runtime assets, and for the desktop
// the Windows .ico and one PNG per size.
#include "icon.h"
#include "core/bytes.h"

#include "content.h"
#include "png.h"
#include "steps.h"

namespace {

std::vector<uint8_t> bitmap_of(const Canvas* picture)
{
    uint32_t w = picture->width, h = picture->height;
    uint32_t mask_row = ((w + 31) / 32) * 4;
    std::vector<uint8_t> out;
    put_u32(out, 40);
    put_u32(out, w);
    put_u32(out, h * 2);  // the colour rows and the mask rows together
    put_u16(out, 1);
    put_u16(out, 32);
    put_u32(out, 0);
    put_u32(out, w * h * 4 + mask_row * h);
    put_u32(out, 0);
    put_u32(out, 0);
    put_u32(out, 0);
    put_u32(out, 0);
    // Rows bottom up, each pixel B, G, R, A.
    for (uint32_t row = h; row-- > 0;)
        for (uint32_t col = 0; col < w; col++) {
            uint32_t c = picture->pixels[row * w + col];
            out.push_back((uint8_t)(c >> 16));
            out.push_back((uint8_t)(c >> 8));
            out.push_back((uint8_t)c);
            out.push_back((uint8_t)(c >> 24));
        }
    for (uint32_t row = h; row-- > 0;) {
        std::vector<uint8_t> bits(mask_row, 0);
        for (uint32_t col = 0; col < w; col++)
            if (!colour_visible(picture->pixels[row * w + col])) bits[col / 8] |= (uint8_t)(0x80 >> (col % 8));
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

}  // namespace

Canvas* canvas_scaled(const Canvas* canvas, uint32_t factor)
{
    Canvas* out = canvas_new(size_make(canvas->width * factor, canvas->height * factor));
    for (uint32_t row = 0; row < out->height; row++)
        for (uint32_t col = 0; col < out->width; col++)
            out->pixels[row * out->width + col] = canvas->pixels[(row / factor) * canvas->width + col / factor];
    return out;
}

std::vector<uint8_t> ico_encode(const std::vector<const Canvas*>& pictures)
{
    std::vector<std::vector<uint8_t>> images;
    for (const Canvas* picture : pictures)
        images.push_back(picture->width >= 256 ? png_encode(picture) : bitmap_of(picture));
    std::vector<uint8_t> out;
    put_u16(out, 0);
    put_u16(out, 1);  // an icon, not a cursor
    put_u16(out, (uint32_t)pictures.size());
    uint32_t offset = 6 + 16 * (uint32_t)pictures.size();
    for (size_t i = 0; i < pictures.size(); i++) {
        out.push_back((uint8_t)(pictures[i]->width & 0xFF));  // 256 is written as 0
        out.push_back((uint8_t)(pictures[i]->height & 0xFF));
        out.push_back(0);
        out.push_back(0);
        put_u16(out, 1);
        put_u16(out, 32);
        put_u32(out, (uint32_t)images[i].size());
        put_u32(out, offset);
        offset += (uint32_t)images[i].size();
    }
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

void build_icon(ContentBuild& build)
{
    const uint32_t drawn[] = {32, 24, 16};
    std::vector<Canvas*> sources;
    for (uint32_t size : drawn) {
        std::string stem = "icon/icon" + std::to_string(size);
        sources.push_back(content_picture_sized(build, stem, size, size));
    }
    for (Canvas* source : sources)
        if (!source) {
            for (Canvas* s : sources) canvas_free(s);
            return;
        }

    std::vector<Canvas*> pictures;
    for (uint32_t size : ICON_SIZES) {
        // The largest drawing that scales to this size by a whole factor.
        for (size_t i = 0; i < 3; i++)
            if (size % drawn[i] == 0) {
                pictures.push_back(canvas_scaled(sources[i], size / drawn[i]));
                break;
            }
    }
    // The window icon the game sets itself, from the runtime assets.
    for (Canvas* p : pictures)
        if (p->width == WINDOW_ICON_SIZE) content_write_px(build, "img/icon.px", p);
    if (!build.desktop.empty()) {
        content_write_desktop(build, "velmora.ico",
                              ico_encode(std::vector<const Canvas*>(pictures.begin(), pictures.end())));
        for (Canvas* p : pictures) {
            std::string side = std::to_string(p->width);
            content_write_desktop(build, "hicolor/" + side + "x" + side + "/apps/velmora.png", png_encode(p));
        }
    }
    for (Canvas* p : pictures) canvas_free(p);
    for (Canvas* s : sources) canvas_free(s);

    // Build folders made before the desktop files moved out of the runtime
    // assets still hold them; they must not travel with the game.
    std::error_code ec;
    std::filesystem::remove_all(build.out / "icon", ec);
    std::filesystem::remove(build.out / "velmora.desktop", ec);
}
