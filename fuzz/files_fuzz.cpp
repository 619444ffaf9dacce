// Fuzzes the file readers and the splitter: whatever a file holds, the blob and
// the text hold exactly those bytes, and splitting never overruns its strings.
#include "core/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "velmora_files_fuzz." + std::to_string(getpid()) + ".bin";
    file_write(data, (uint32_t)size, path.c_str());

    FileBlob* blob = file_read_blob(path.c_str());
    if ((size_t)blob->size != size) abort();
    if (size > 0 && memcmp(blob->data, data, size) != 0) abort();
    blob_free(blob);

    char* text = file_read_text(path.c_str());
    if (text[size] != '\0' || (size > 0 && memcmp(text, data, size) != 0)) abort();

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
    file_remove(path.c_str());
    return 0;
}
