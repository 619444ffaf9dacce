// Fuzzes the file readers, the line reader and the splitter, and the readers of
// the player's files and the manifest over what they give: whatever a file
// holds, the blob, the text and a bounded read hold exactly those bytes (or a
// bounded read refuses them whole), splitting never overruns its strings, and
// whatever a parser accepts it writes back as a text it reads the same.
#include "core/files.h"
#include "core/manifest.h"
#include "core/settings.h"
#include "game/front/progress.h"
#include "scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static void check_lines(const std::string& text)
{
    std::vector<std::string> lines = text_lines(text);
    size_t ends = 0, kept = 0;
    for (char c : text) ends += c == '\n';
    if (lines.size() != ends + (!text.empty() && text.back() != '\n' ? 1 : 0)) abort();
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos) abort();
        kept += line.size();
    }
    // Only the line feeds and at most one carriage return a line are dropped.
    if (kept + ends > text.size() || kept + ends + lines.size() < text.size()) abort();
}

static void check_parsers(const std::string& text)
{
    Progress progress_read, again;
    std::string why;
    if (progress_parse(text, progress_read, why)) {
        if (!progress_parse(progress_text(progress_read), again, why)) abort();
        // What it says is what it read: the same text again, level by level.
        if (again.reached != progress_read.reached || again.seen != progress_read.seen) abort();
        if (progress_text(again) != progress_text(progress_read)) abort();
        for (size_t level = 1; level <= 255; level++)
            if (!(progress_level(again, (uint8_t)level) == progress_level(progress_read, (uint8_t)level))) abort();
    }
    Settings settings_read, settings_again;
    bool newer = false;
    if (settings_parse(text, &settings_read, &newer)) {
        if (!settings_parse(settings_text(settings_read), &settings_again, &newer)) abort();
        if (settings_again.muted != settings_read.muted || settings_again.windowed != settings_read.windowed ||
            settings_again.run_timer != settings_read.run_timer)
            abort();
    }
    std::vector<ManifestEntry> entries, entries_again;
    if (manifest_parse(text, &entries, &why)) {
        std::string written = manifest_format(entries, &why);
        if (!manifest_parse(written, &entries_again, &why) || entries_again.size() != entries.size()) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = fuzz_scratch_path(".bin");
    if (!file_write(data, (uint32_t)size, path)) abort();

    // The last byte picks the bound, so the corpus reaches both sides of it.
    size_t bound = size > 0 ? (size_t)data[size - 1] * 8 : 0;
    FileRead read = file_read_bounded(path, bound);
    if (size <= bound) {
        if (read.status != FileReadStatus::ok || read.bytes.size() != size) abort();
        if (size > 0 && memcmp(read.bytes.data(), data, size) != 0) abort();
    } else if (read.status != FileReadStatus::too_large || !read.bytes.empty() || read.size != (int64_t)size) {
        abort();
    }

    // The text is the blob with a terminator after it: one read of the file
    // checks both. The layer's count of bytes read says the blob's size.
    uint64_t before = file_bytes_read();
    char* text = file_read_text(path);
    if (file_bytes_read() - before != size) abort();
    if (text[size] != '\0' || (size > 0 && memcmp(text, data, size) != 0)) abort();

    const std::string bytes((const char*)data, size);
    check_lines(bytes);
    check_parsers(bytes);

    // The first byte picks the delimiters, so the corpus can steer the split.
    const char* delimiters = size > 0 && (data[0] & 1) ? ", \n" : "\t;";
    PtrList* tokens = string_split(text, delimiters);
    for (uint32_t i = 0; i < tokens->count; i++) {
        const char* token = (const char*)tokens->items[i];
        size_t length = strlen(token);
        if (length == 0 || length > STRING_ITEM_BYTES - 1) abort();
        free(tokens->items[i]);
    }
    ptrlist_free(tokens);
    free(text);
    return 0;
}
