// File and text utilities over the C library's buffered streams, binary mode.
#include "core/files.h"

#include "core/platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>


// Reads, writes, splits, renames and removes files, taking paths as UTF-8 text that file_open and
// path_from_utf8 turn into the system's form. The blob, text and buffer readers and FileReader
// open through open_sized, so a stream that cannot be sized is given up before a byte is read,
// while file_read_bounded asks the file system first and keeps its failures apart. Writing goes
// either straight over the file or, in file_replace, through a flushed temporary that is then
// renamed. The readers add what fread returned to this one plain counter, which has no lock.
static uint64_t bytes_read = 0;

uint64_t file_bytes_read() { return bytes_read; }

#ifdef _WIN32
FILE* file_open(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    // Widening char by char is right for ASCII only, which mode strings such as "rb" are.
    std::wstring wide_mode(mode, mode + strlen(mode));
    return _wfopen(path_from_utf8(path).c_str(), wide_mode.c_str());
}

std::filesystem::path path_from_utf8(const std::string& text)
{
    // The char8_t element type is what tells path that the bytes are UTF-8; the bytes themselves
    // are copied unchanged.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string path_to_utf8(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string env_utf8(const char* name)
{
    std::wstring wide_name(name, name + strlen(name));
    const wchar_t* value = _wgetenv(wide_name.c_str());
    return value ? path_to_utf8(std::filesystem::path(value)) : std::string();
}
#else
FILE* file_open(const char* path, const char* mode) { return path && mode ? fopen(path, mode) : nullptr; }
std::filesystem::path path_from_utf8(const std::string& text) { return std::filesystem::path(text); }
std::string path_to_utf8(const std::filesystem::path& path) { return path.string(); }

std::string env_utf8(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}
#endif

FileBlob* blob_new()
{
    // Zeroed memory is the empty blob: size 0 and null data, which file_read_to_blob can free and
    // replace like any other.
    return (FileBlob*)calloc(1, sizeof(FileBlob));
}

void blob_free(FileBlob* blob)
{
    if (!blob) return;
    free(blob->data);
    free(blob);
}

// The size of an open stream, rewound; -1 when the stream cannot say or the
// file is too large for the 32-bit position the formats assume.
static int64_t stream_size(FILE* file)
{
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    long end = ftell(file);
    // The longest file let through is 2147483647 bytes; one byte more gives -1, as a failed ftell
    // does.
    if (end < 0 || end > INT32_MAX) return -1;
    if (fseek(file, 0, SEEK_SET) != 0) return -1;
    return end;
}

// The file opened for reading and its size, or null (and nothing left open)
// when it cannot be opened or sized.
static FILE* open_sized(const char* path, int64_t* size)
{
    FILE* file = file_open(path, "rb");
    if (!file) return nullptr;
    *size = stream_size(file);
    // Size 0 is a success: an empty file comes back open, and the caller must close it.
    if (*size >= 0) return file;
    fclose(file);
    return nullptr;
}

void file_read_to_blob(FileBlob* blob, const char* path)
{
    if (!blob || !path) return;
    int64_t size = 0;
    FILE* file = open_sized(path, &size);
    if (!file) return;
    // An empty file skips the allocation, so got stays 0 and the blob ends with null data.
    uint8_t* data = size > 0 ? (uint8_t*)malloc((size_t)size) : nullptr;
    size_t got = data ? fread(data, 1, (size_t)size, file) : 0;
    bytes_read += got;
    fclose(file);
    if (got == 0) {
        free(data);
        data = nullptr;
    }
    // The old content is freed only here, after the early returns, so a file that cannot be opened
    // leaves the blob untouched.
    free(blob->data);
    blob->data = data;
    // The size is what arrived, not what was measured: if 60 of 100 bytes were read, size is 60
    // and the unread tail stays out of reach.
    blob->size = (int64_t)got;
}

FileBlob* file_read_blob(const char* path)
{
    FileBlob* blob = blob_new();
    file_read_to_blob(blob, path);
    return blob;
}

char* file_read_text(const char* path)
{
    FileBlob* blob = file_read_blob(path);
    // One byte more for the terminator, so a missing or empty file still gives a valid string that
    // the caller frees.
    char* text = (char*)malloc((size_t)blob->size + 1);
    if (blob->size > 0) memcpy(text, blob->data, (size_t)blob->size);
    text[blob->size] = '\0';
    blob_free(blob);
    return text;
}

void file_read_into(void* buffer, const char* path)
{
    if (!buffer || !path) return;
    int64_t size = 0;
    FILE* file = open_sized(path, &size);
    if (!file) return;
    if (size > 0) {
        size_t got = fread(buffer, 1, (size_t)size, file);
        bytes_read += got;  // a short read leaves the rest of the buffer as it was
    }
    fclose(file);
}

FileRead file_read_bounded(const char* path, size_t max_bytes)
{
    namespace fs = std::filesystem;
    FileRead read;
    if (!path) return read;
    fs::path place = path_from_utf8(path);
    std::error_code error;
    fs::file_status status = fs::status(place, error);
    // Looked at before error, which a library may also set for a missing path; the default status,
    // missing, then stands.
    if (status.type() == fs::file_type::not_found) return read;
    if (error) {
        read.status = FileReadStatus::unreadable;
        read.why = error.message();
        return read;
    }
    // From here on failure is the default: a return that sets no other status reports unreadable,
    // with why filled in.
    read.status = FileReadStatus::unreadable;
    if (status.type() == fs::file_type::directory) {
        read.why = "there is a folder in its place";
        return read;
    }
    // A pipe or a device would be read without end, or wait for a writer.
    if (status.type() != fs::file_type::regular) {
        read.why = "it is not a plain file";
        return read;
    }
    uintmax_t size = fs::file_size(place, error);
    if (error) {
        read.why = error.message();
        return read;
    }
    read.size = (int64_t)size;
    // A file of exactly max_bytes is accepted.
    if (size > max_bytes) {
        read.status = FileReadStatus::too_large;
        return read;
    }
    // Cleared so that the tests after a failed open or read do not see an errno left by an earlier
    // call.
    errno = 0;
    FILE* file = file_open(path, "rb");
    if (!file) {
        // The file can vanish between the look and the open; it then counts as missing, and the
        // size noted above is taken back.
        if (errno == ENOENT) {
            read.status = FileReadStatus::missing;
            read.size = -1;
        } else {
            read.why = strerror(errno ? errno : EIO);
        }
        return read;
    }
    // Read to the end, not to the size looked at: the file may have grown
    // since, and no more than max_bytes + 1 are ever held.
    read.bytes.reserve((size_t)size);
    char chunk[4096];
    bool failed = false;
    while (read.bytes.size() <= max_bytes) {
        size_t want = sizeof chunk;
        // One byte past the limit is asked for, to tell a full file from an oversized one. With
        // max_bytes 5000 the second chunk wants 5001 - 4096 = 905 bytes: a 5000-byte file gives
        // 904 and ends the loop as a short read, a larger one gives 905 and is too large.
        if (want > max_bytes + 1 - read.bytes.size()) want = max_bytes + 1 - read.bytes.size();
        size_t got = fread(chunk, 1, want, file);
        read.bytes.append(chunk, got);
        bytes_read += got;
        if (got < want) {
            failed = ferror(file) != 0;
            break;
        }
    }
    // Kept before fclose, which may change errno.
    int read_error = errno;
    fclose(file);
    if (failed) {
        read.why = strerror(read_error ? read_error : EIO);
        read.bytes.clear();
        return read;
    }
    // The count replaces the size looked at earlier, since the file may have changed meanwhile; if
    // it outgrew the limit this is max_bytes + 1.
    read.size = (int64_t)read.bytes.size();
    if (read.bytes.size() > max_bytes) {
        read.status = FileReadStatus::too_large;
        read.bytes = std::string();
        return read;
    }
    read.status = FileReadStatus::ok;
    return read;
}

std::string file_read_problem(const FileRead& read, const std::string& what, const char* path)
{
    std::string named = what + " " + (path ? path : "");
    switch (read.status) {
    case FileReadStatus::ok: return "";
    case FileReadStatus::missing: return named + " is missing";
    case FileReadStatus::unreadable: return named + " cannot be read (" + read.why + ")";
    case FileReadStatus::too_large: return named + " is far too large (" + std::to_string(read.size) + " bytes)";
    }
    // Reached only by a status outside the enum's values.
    return "";
}

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // A '\r' just before the line end is dropped, also on a last line without '\n'. The end >
        // start test keeps an empty first line from reading before the text.
        size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, stop - start));
        // Steps over the '\n'. For "a\n" start becomes 2, the text's size, so no empty line
        // follows a final line end.
        start = end + 1;
    }
    return lines;
}

std::string file_aside_name(const std::string& path, const char* suffix, int limit)
{
    namespace fs = std::filesystem;
    std::string base = path + (suffix ? suffix : ".bad");
    for (int n = 1; n <= limit; n++) {
        std::string name = n == 1 ? base : base + "." + std::to_string(n);
        // A look that fails for another reason than absence does not give not_found, so that name
        // counts as taken.
        std::error_code error;
        // symlink_status: a dangling link is a name taken all the same.
        if (fs::symlink_status(path_from_utf8(name), error).type() == fs::file_type::not_found) return name;
    }
    return "";
}

bool file_set_aside(const std::string& path, std::string* aside, std::string* why)
{
    std::string name = file_aside_name(path);
    if (name.empty()) {
        if (why) *why = std::to_string(FILE_ASIDE_LIMIT) + " copies are set aside already (" + path + ".bad ...)";
        return false;
    }
    std::error_code error;
    std::filesystem::rename(path_from_utf8(path), path_from_utf8(name), error);
    if (error) {
        if (why) *why = error.message();
        return false;
    }
    if (aside) *aside = name;
    return true;
}

FileStamp file_stamp(const char* path)
{
    namespace fs = std::filesystem;
    FileStamp stamp;
    if (!path) return stamp;
    std::error_code error;
    fs::path place = fs::absolute(path_from_utf8(path), error);
    if (error) return stamp;
    uintmax_t size = fs::file_size(place, error);
    if (error) return stamp;
    fs::file_time_type written = fs::last_write_time(place, error);
    if (error) return stamp;
    // Filled in only after all three queries succeeded, so a failure returns the default stamp
    // with its empty place.
    stamp.place = path_to_utf8(place);
    stamp.size = (int64_t)size;
    // Raw ticks of the file clock, good for comparing stamps with each other, not as a calendar
    // time.
    stamp.written = (int64_t)written.time_since_epoch().count();
    return stamp;
}

bool file_stamp_same(const FileStamp& a, const FileStamp& b)
{
    // An empty place equals nothing, so two stamps of a missing file are not the same.
    return !a.place.empty() && a.place == b.place && a.size == b.size && a.written == b.written;
}

// An open stream and its size as measured at opening. The reader owns the stream until
// file_reader_close, and that size bounds each read even if the file grows later.
struct FileReader {
    FILE* file;
    int64_t size;
};

FileReader* file_reader_open(const char* path)
{
    if (!path) return nullptr;
    int64_t size = 0;
    FILE* file = open_sized(path, &size);
    if (!file) return nullptr;
    // The parts asked for are all that is read: no read-ahead buffer.
    setvbuf(file, nullptr, _IONBF, 0);
    return new FileReader{file, size};
}

int64_t file_reader_size(const FileReader* reader) { return reader ? reader->size : -1; }

bool file_reader_read(FileReader* reader, int64_t offset, void* buffer, size_t size)
{
    // Compared by subtraction so that offset + size cannot overflow. In a 100-byte file, 20 bytes
    // from offset 90 fail because 20 > 10.
    if (!reader || !buffer || offset < 0 || offset > reader->size || (int64_t)size > reader->size - offset)
        return false;
    if (size == 0) return true;
    // Each read seeks first, so parts may be asked for in any order.
    if (fseek(reader->file, (long)offset, SEEK_SET) != 0) return false;
    size_t got = fread(buffer, 1, size, reader->file);
    bytes_read += got;
    return got == size;
}

void file_reader_close(FileReader* reader)
{
    if (!reader) return;
    fclose(reader->file);
    delete reader;
}

bool file_write(const void* data, uint32_t size, const char* path)
{
    if (!path) {
        errno = EINVAL;
        return false;
    }
    // Opening empties the file at once, so a later failure loses the old content; file_replace is
    // the way to keep it.
    FILE* file = file_open(path, "wb+");
    if (!file) return false;
    // Null data or size 0 counts as written and leaves an empty file.
    bool written = !(data && size > 0) || fwrite(data, 1, size, file) == size;
    int write_error = errno;
    // A full disk may show only when the buffer goes out, at the close.
    bool closed = fclose(file) == 0;
    // A failed write's errno is put back over whatever the close left; if only the close failed,
    // its own errno stands.
    if (!written) errno = write_error;
    return written && closed;
}

// The temporary file written and flushed: false, with errno saying why, when
// any byte of it may not be on the disk.
static bool write_flushed(const void* data, size_t size, const char* path)
{
    FILE* file = file_open(path, "wb");
    if (!file) return false;
    bool written = size == 0 || fwrite(data, 1, size, file) == size;
    // After a power loss a renamed file that was never flushed can come back
    // empty: the host flushes it down to the disk.
    written = written && platform().file_sync(file);
    // Holds the reason of a failed write or sync across the close.
    int write_error = errno;
    bool closed = fclose(file) == 0;
    if (!written) errno = write_error;
    return written && closed;
}

bool file_replace(const void* data, size_t size, const char* path, const char* temporary_suffix,
                  std::string* why)
{
    std::string reason;
    // Bad arguments are turned away before a file is touched, so there is no temporary to remove.
    if (!path || (!data && size > 0)) reason = strerror(EINVAL);
    else if (size > UINT32_MAX) reason = strerror(EFBIG);
    if (!reason.empty()) {
        if (why) *why = reason;
        return false;
    }
    std::string temporary = std::string(path) + (temporary_suffix ? temporary_suffix : ".tmp");
    // Cleared so that a failure which sets no errno is told as a short write, not with a stale
    // reason.
    errno = 0;
    bool replaced = write_flushed(data, size, temporary.c_str());
    if (!replaced) reason = errno ? strerror(errno) : "a short write";
    else replaced = platform().file_rename(temporary.c_str(), path, &reason);
    if (!replaced) {
        if (why) *why = reason;
        std::error_code error;
        // The result of this removal is ignored, so *why keeps the failure that mattered.
        std::filesystem::remove(path_from_utf8(temporary), error);
    }
    return replaced;
}

bool file_remove(const char* path)
{
    if (!path) return true;
#ifdef _WIN32
    // ENOENT counts as success, because the aim is that no file is left.
    if (_wremove(path_from_utf8(path).c_str()) == 0 || errno == ENOENT) return true;
#else
    if (remove(path) == 0 || errno == ENOENT) return true;
#endif
    return false;
}

PtrList* string_split(const char* text, const char* delimiters)
{
    PtrList* list = ptrlist_new();
    if (!text) return list;
    // With no delimiters the whole text is one token.
    if (!delimiters) delimiters = "";
    const char* p = text;
    while (*p) {
        p += strspn(p, delimiters);
        size_t length = strcspn(p, delimiters);
        // Only the end of the text gives length 0 here, after trailing delimiters. "a,,b," split
        // at "," gives "a" and "b", with no empty tokens.
        if (length == 0) break;
        char* item = (char*)calloc(1, STRING_ITEM_BYTES);
        // At most 254 characters are copied, so the last zero from calloc remains as the
        // terminator.
        size_t kept = length < STRING_ITEM_BYTES - 1 ? length : STRING_ITEM_BYTES - 1;
        memcpy(item, p, kept);
        ptrlist_push(list, item);
        // Moves past the whole token, not just the part kept, so the tail of a cut one does not
        // become a token of its own.
        p += length;
    }
    return list;
}
