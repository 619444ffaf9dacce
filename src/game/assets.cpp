// The game's asset set; filled and emptied by the course of the game. The
// pictures and the font behind it are kept from one lifetime to the next.
#include "game/assets.h"

#include "core/files.h"

#include <map>
#include <string>


namespace {

// Released when the program ends, so that nothing read is left behind.
struct KeptPicture {
    FileStamp stamp;  // an empty place: read again next time
    Canvas* canvas = nullptr;
    KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    ~KeptPicture() { canvas_free(canvas); }
};

struct KeptFont {
    FileStamp table, sheet;
    BitmapFont* font = nullptr;
    FontFault fault = FontFault::None;
    KeptFont() = default;
    KeptFont(const KeptFont&) = delete;
    KeptFont& operator=(const KeptFont&) = delete;
    ~KeptFont() { font_free(font); }
};

std::map<std::string, KeptPicture> kept_pictures;
std::map<std::string, KeptFont> kept_fonts;

}  // namespace

Canvas* assets_kept_picture(const char* path, bool* loaded)
{
    KeptPicture& kept = kept_pictures[path];
    FileStamp now = file_stamp(path);
    if (!kept.canvas || !file_stamp_same(kept.stamp, now)) {
        canvas_free(kept.canvas);
        bool whole = false;
        kept.canvas = canvas_load(path, &whole);
        kept.stamp = whole ? now : FileStamp{};
    }
    if (loaded) *loaded = !kept.stamp.place.empty();
    return kept.canvas;
}

BitmapFont* assets_kept_font(const char* base, FontFault* fault)
{
    KeptFont& kept = kept_fonts[base];
    std::string path = base;
    FileStamp table = file_stamp((path + ".fnt").c_str());
    FileStamp sheet = file_stamp((path + ".px").c_str());
    if (!kept.font || !file_stamp_same(kept.table, table) || !file_stamp_same(kept.sheet, sheet)) {
        font_free(kept.font);
        kept.font = font_load(base, &kept.fault);
        bool whole = kept.fault == FontFault::None;
        kept.table = whole ? table : FileStamp{};
        kept.sheet = whole ? sheet : FileStamp{};
    }
    if (fault) *fault = kept.fault;
    return kept.font;
}
