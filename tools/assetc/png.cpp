// PNG reading and writing over stb_image and stb_image_write (libstb).
#include "png.h"

#include "core/files.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

// The final 4 makes stb expand every picture to four channels, whatever the file holds. The stb
// buffer is freed on each path after a successful load.
Canvas* png_decode(const uint8_t* data, size_t size, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, (int)size, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("not a readable PNG: ") + stbi_failure_reason();
        return nullptr;
    }
    if (width > 65535 || height > 65535) {
        stbi_image_free(pixels);
        error = "picture larger than the .px format holds (65535 a side)";
        return nullptr;
    }
    Canvas* canvas = canvas_new(size_make((uint32_t)width, (uint32_t)height));
    // Relies on the canvas storing four bytes a pixel with no padding between rows, the layout stb
    // returns.
    memcpy(canvas->pixels, pixels, canvas->byte_size);
    stbi_image_free(pixels);
    return canvas;
}

Canvas* png_read(const std::string& path, std::string& error)
{
    FileBlob* blob = file_read_blob(path.c_str());
    Canvas* canvas = nullptr;
    // A blob with no bytes gets the same message whether the file was empty or unreadable.
    if (blob->size > 0) canvas = png_decode(blob->data, (size_t)blob->size, error);
    else error = "cannot be read";
    // The canvas holds its own copy of the pixels, so the blob can go first.
    blob_free(blob);
    if (!canvas) error = path + ": " + error;
    return canvas;
}

// Callback for stb; context is the output vector that png_encode passes.
static void append_bytes(void* context, void* data, int size)
{
    auto* out = (std::vector<uint8_t>*)context;
    out->insert(out->end(), (uint8_t*)data, (uint8_t*)data + size);
}

// A null canvas or a scale of 0 gives an empty vector.
std::vector<uint8_t> png_encode(const Canvas* canvas, uint32_t scale)
{
    std::vector<uint8_t> out;
    if (!canvas || scale == 0) return out;
    uint32_t width = canvas->width * scale, height = canvas->height * scale;
    std::vector<uint32_t> scaled((size_t)width * height);
    // Integer division picks the source pixel: at scale 3, columns 0 to 2 read source column 0 and
    // columns 3 to 5 read column 1.
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            scaled[(size_t)y * width + x] = canvas->pixels[(y / scale) * canvas->width + x / scale];
    stbi_write_png_to_func(append_bytes, &out, (int)width, (int)height, 4, scaled.data(), (int)width * 4);
    return out;
}
