// The video entity and its file.
#include "scene/video.h"

#include "core/bytes.h"
#include "core/files.h"
#include "core/pool.h"
#include "graphics/screen.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

static uint32_t read_u32(const uint8_t* p) { return (uint32_t)read_u16(p) | ((uint32_t)read_u16(p + 2) << 16); }

static const uint8_t VIDEO_MAGIC[4] = {'V', 'V', 'I', 'D'};
static constexpr uint32_t FRAME_PIXELS = VIDEO_FRAME_WIDTH * VIDEO_FRAME_HEIGHT;
static constexpr uint32_t FRAME_BYTES = FRAME_PIXELS * 4;
// No frame inflates to more than its pixels; zlib's bound for storing them
// uncompressed is a little over that, and nothing sane is larger.
static constexpr uint32_t MAX_PACKED_FRAME = FRAME_BYTES + FRAME_BYTES / 64 + 64;

struct VideoReader {
    FileReader* file;
    int64_t size;
    int64_t offset;  // of the next frame's byte count
    uint16_t count;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> pixels;  // one frame's inflated bytes
};

static void reader_close(VideoReader* reader)
{
    if (!reader) return;
    file_reader_close(reader->file);
    delete reader;
}

// The file's header; null when it is missing or is no video of 256 x 144 frames.
static VideoReader* reader_open(const char* path)
{
    FileReader* file = file_reader_open(path);
    if (!file) return nullptr;
    uint8_t header[VIDEO_HEADER_BYTES];
    int64_t size = file_reader_size(file);
    if (size < (int64_t)VIDEO_HEADER_BYTES || !file_reader_read(file, 0, header, sizeof header) ||
        memcmp(header, VIDEO_MAGIC, 4) != 0 || read_u16(header + 4) != VIDEO_FRAME_WIDTH ||
        read_u16(header + 6) != VIDEO_FRAME_HEIGHT || read_u16(header + 8) > VIDEO_MAX_FRAMES) {
        file_reader_close(file);
        return nullptr;
    }
    VideoReader* reader = new VideoReader{file, size, VIDEO_HEADER_BYTES, read_u16(header + 8), {}, {}};
    return reader;
}

// The byte count of the frame at the reader's offset, or 0 when it does not
// fit the file or is no frame's.
static uint32_t packed_size(VideoReader* reader)
{
    uint8_t bytes[4];
    if (reader->offset + 4 > reader->size || !file_reader_read(reader->file, reader->offset, bytes, 4)) return 0;
    uint32_t size = read_u32(bytes);
    if (size == 0 || size > MAX_PACKED_FRAME || reader->offset + 4 + (int64_t)size > reader->size) return 0;
    return size;
}

// Reads and inflates frame k into columns 256 k .. 256 k + 255 of the strip,
// undoing the XOR with frame k - 1 already there. False when the frame is not
// whole: its bytes are short, or do not inflate to exactly one frame.
static bool decode_frame(VideoReader* reader, Canvas* strip, uint16_t k)
{
    uint32_t size = packed_size(reader);
    if (size == 0) return false;
    reader->packed.resize(size);
    if (!file_reader_read(reader->file, reader->offset + 4, reader->packed.data(), size)) return false;
    reader->offset += 4 + (int64_t)size;
    reader->pixels.resize(FRAME_BYTES + 1);
    uLongf inflated = (uLongf)reader->pixels.size();
    // One byte of room past the frame tells a stream too long from one exact.
    if (uncompress(reader->pixels.data(), &inflated, reader->packed.data(), size) != Z_OK ||
        inflated != FRAME_BYTES)
        return false;
    const uint8_t* delta = reader->pixels.data();
    for (uint32_t y = 0; y < VIDEO_FRAME_HEIGHT; y++) {
        uint32_t* row = strip->pixels + (size_t)y * strip->width + (size_t)k * VIDEO_FRAME_WIDTH;
        for (uint32_t x = 0; x < VIDEO_FRAME_WIDTH; x++, delta += 4) {
            uint32_t before = k > 0 ? row[(int64_t)x - (int64_t)VIDEO_FRAME_WIDTH] : 0;
            row[x] = before ^ read_u32(delta);
        }
    }
    return true;
}

std::vector<uint8_t> video_encode(const Canvas* strip)
{
    if (!strip || strip->height != VIDEO_FRAME_HEIGHT || strip->width % VIDEO_FRAME_WIDTH != 0 ||
        strip->width / VIDEO_FRAME_WIDTH > VIDEO_MAX_FRAMES)
        return {};
    uint16_t count = (uint16_t)(strip->width / VIDEO_FRAME_WIDTH);
    std::vector<uint8_t> out(VIDEO_MAGIC, VIDEO_MAGIC + 4);
    put_u16(out, VIDEO_FRAME_WIDTH);
    put_u16(out, VIDEO_FRAME_HEIGHT);
    put_u16(out, count);
    std::vector<uint8_t> delta(FRAME_BYTES);
    std::vector<uint8_t> packed(compressBound(FRAME_BYTES));
    for (uint16_t k = 0; k < count; k++) {
        uint8_t* at = delta.data();
        for (uint32_t y = 0; y < VIDEO_FRAME_HEIGHT; y++) {
            const uint32_t* row = strip->pixels + (size_t)y * strip->width + (size_t)k * VIDEO_FRAME_WIDTH;
            for (uint32_t x = 0; x < VIDEO_FRAME_WIDTH; x++, at += 4) {
                uint32_t value = row[x] ^ (k > 0 ? row[(int64_t)x - (int64_t)VIDEO_FRAME_WIDTH] : 0);
                for (int b = 0; b < 4; b++) at[b] = (uint8_t)(value >> (8 * b));
            }
        }
        uLongf size = (uLongf)packed.size();
        if (compress2(packed.data(), &size, delta.data(), FRAME_BYTES, Z_BEST_COMPRESSION) != Z_OK) return {};
        put_u32(out, (uint32_t)size);
        out.insert(out.end(), packed.begin(), packed.begin() + (ptrdiff_t)size);
    }
    return out;
}

// Whether the frames' byte counts, walked from the header on, end exactly at
// the end of the file; the reader is left at the first frame again.
static bool sizes_add_up(VideoReader* reader)
{
    bool whole = reader->count > 0;
    for (uint16_t k = 0; whole && k < reader->count; k++) {
        uint32_t size = packed_size(reader);
        whole = size > 0;
        reader->offset += 4 + (int64_t)size;
    }
    whole = whole && reader->offset == reader->size;
    reader->offset = VIDEO_HEADER_BYTES;
    return whole;
}

Canvas* video_load(const char* path)
{
    VideoReader* reader = reader_open(path);
    if (!reader) return nullptr;
    // The strip is as wide as the header says: it is made only once the file
    // holds that many frames, so a few bytes claiming 255 frames cost no
    // 37 MB strip.
    if (!sizes_add_up(reader)) {
        reader_close(reader);
        return nullptr;
    }
    Canvas* strip = canvas_new(size_make(VIDEO_FRAME_WIDTH * reader->count, VIDEO_FRAME_HEIGHT));
    bool whole = true;
    for (uint16_t k = 0; whole && k < reader->count; k++) whole = decode_frame(reader, strip, k);
    whole = whole && reader->offset == reader->size;
    reader_close(reader);
    if (whole) return strip;
    canvas_free(strip);
    return nullptr;
}

bool video_check(const char* path)
{
    VideoReader* reader = reader_open(path);
    if (!reader) return false;
    bool whole = sizes_add_up(reader);
    reader_close(reader);
    return whole;
}

static uint16_t frame_count(const Video* video) { return (uint16_t)video->animation->length; }

// Decodes the next frame, if any is left to read; the file is let go once the
// last frame is in. A frame that cannot be read leaves it and the rest
// transparent, as a short file reads.
static void read_next_frame(Video* video)
{
    if (!video->source) return;
    if (video->frames_read < frame_count(video)) {
        if (decode_frame(video->source, video->strip, video->frames_read))
            video->frames_read++;
        else
            video->frames_read = frame_count(video);
    }
    if (video->frames_read >= frame_count(video)) {
        reader_close(video->source);
        video->source = nullptr;
    }
}

void video_add(const char* path, Action action)
{
    Video* video = (Video*)calloc(1, sizeof(Video));
    video->action = action;
    video->source = reader_open(path);
    // Missing or not a video, it plays as no frames: one transparent pixel.
    uint16_t count = video->source ? video->source->count : 0;
    video->strip = canvas_new(size_make(count ? VIDEO_FRAME_WIDTH * count : 1, count ? VIDEO_FRAME_HEIGHT : 1));
    uint8_t* frames = count ? (uint8_t*)malloc(count) : nullptr;
    for (uint16_t i = 0; i < count; i++) frames[i] = (uint8_t)i;
    video->animation = anim_new(VIDEO_FRAME_MS);
    anim_set(video->animation, frames, (uint8_t)count);
    read_next_frame(video);
    entity_add(video, TAG_VIDEO, video_update, video_draw, video_free);
}

void video_update(void* object)
{
    Video* video = (Video*)object;
    read_next_frame(video);
    Animation* animation = video->animation;
    anim_tick(animation);
    // With no frames there is no last frame to wait for.
    if (!animation->on_last_frame && animation->length > 0) return;
    Action action = video->action;
    animation->stopped = true;
    // The action may destroy the video: nothing of it is touched afterwards.
    if (action) action();
}

void video_draw(void* object)
{
    Video* video = (Video*)object;
    if (video->animation->length == 0) return;
    // A frame that comes sooner than its turn to be read (a very low refresh
    // rate) is read now, with any before it.
    uint16_t shown = video->animation->sequence[video->animation->index];
    while (video->source && video->frames_read <= shown) read_next_frame(video);
    Rect frame = anim_cell(video->animation, video->strip->width, size_make(VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT));
    draw_cell(video->strip, Vec3{0.0f, 0.0f, 0.0f}, frame);
}

void video_free(void* object)
{
    Video* video = (Video*)object;
    entity_remove(video);
    reader_close(video->source);
    canvas_free(video->strip);
    free((void*)video->animation->sequence);
    anim_free(video->animation);
    free(video);
}
