// Whole-file reading, writing and deleting, and a text splitter. Everything a
// reader returns belongs to the caller; a missing or unreadable file reads as
// empty, and no caller ever sees bytes that were not read from the file.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct FileBlob {
    int64_t size;   // bytes in data
    uint8_t* data;  // exactly size bytes, not terminated; null when nothing was read
};

constexpr uint32_t STRING_ITEM_BYTES = 255;

// Every path the game holds as text is UTF-8, whatever the system: on Windows
// the narrow C and file-system calls would read it in the ANSI code page,
// where most of the world's folder names do not fit. These are the only ways
// a path text meets the system.
FILE* file_open(const char* path, const char* mode);
std::filesystem::path path_from_utf8(const std::string& text);
std::string path_to_utf8(const std::filesystem::path& path);
// An environment variable as UTF-8; empty when unset.
std::string env_utf8(const char* name);

FileBlob* blob_new();
void blob_free(FileBlob* blob);
// Replaces the blob's content with the file's; leaves it as it was when the file
// cannot be opened or sized.
void file_read_to_blob(FileBlob* blob, const char* path);
FileBlob* file_read_blob(const char* path);
// The file as a NUL-terminated text; the empty text for a missing file.
char* file_read_text(const char* path);
// Reads the file into a buffer the caller made large enough for all of it.
void file_read_into(void* buffer, const char* path);
// Every byte read from a file through this module since the program started,
// for the tests and benchmarks that count what a start reads.
uint64_t file_bytes_read();

// A file as the file system describes it, without reading it: where it is (the
// absolute path), its size and when it was last written. Two stamps of one path
// differ once the file has been replaced or rewritten.
struct FileStamp {
    std::string place;  // empty when there is no such file
    int64_t size = -1;
    int64_t written = 0;
};
FileStamp file_stamp(const char* path);
bool file_stamp_same(const FileStamp& a, const FileStamp& b);

// A file read whole, with its size looked at before any of it is read, so a
// file far larger than it should be costs no memory. What went wrong is kept
// apart: a file that is not there, one that is there but cannot be read (no
// permission, a folder in its place, an I/O error: why holds the system's
// reason), and one larger than max_bytes (size holds its size). Only an ok
// read says anything about what the file holds.
enum class FileReadStatus { ok, missing, unreadable, too_large };
struct FileRead {
    FileReadStatus status = FileReadStatus::missing;
    std::string bytes;  // the whole file, when ok
    std::string why;    // the system's reason, when unreadable
    int64_t size = -1;  // the file's size, when it could be had
};
FileRead file_read_bounded(const char* path, size_t max_bytes);
// One line for a read that was not ok, naming the file as the player sees it:
// "the progress file /home/a/.local/state/velmora/progress.txt cannot be read
// (Permission denied)". what names the file ("the progress file").
std::string file_read_problem(const FileRead& read, const std::string& what, const char* path);

// The lines of a text file, each without its line end: "\n" and "\r\n" both end
// a line, and a last line without an end is a line all the same.
std::vector<std::string> text_lines(const std::string& text);

// A name beside path to set a file aside under, one that no file has yet:
// path + suffix, then path + suffix + ".2", ... up to ".<limit>". Empty when all
// of them are taken, so copies set aside before are never written over.
constexpr int FILE_ASIDE_LIMIT = 9;
std::string file_aside_name(const std::string& path, const char* suffix = ".bad", int limit = FILE_ASIDE_LIMIT);
// Renames the file to file_aside_name(path): true with the new name in *aside,
// or false with the reason in *why (every name taken, or the rename failed),
// the file then left where it is.
bool file_set_aside(const std::string& path, std::string* aside, std::string* why);

// Parts of a file read where they lie, for a file too large to want whole.
struct FileReader;
// Null when the file cannot be opened or sized.
FileReader* file_reader_open(const char* path);
int64_t file_reader_size(const FileReader* reader);
// Exactly size bytes from the offset, or false (and the buffer left undefined).
bool file_reader_read(FileReader* reader, int64_t offset, void* buffer, size_t size);
void file_reader_close(FileReader* reader);

// Replaces the file with the bytes. False when they are not all on disk, with
// errno saying why (for strerror), so no caller reports a write that did not happen.
bool file_write(const void* data, uint32_t size, const char* path);
// Replaces the file whole or not at all: the bytes go first to a file beside
// it (path + temporary_suffix), which is then renamed over it, so a crash or a
// full disk never leaves half a file. False when the file was not replaced,
// with the reason in *why (for a message) when asked; the temporary file is
// gone then too.
bool file_replace(const void* data, size_t size, const char* path, const char* temporary_suffix = ".tmp",
                  std::string* why = nullptr);
// True when no file is left at path: removed, or there was none. False, with
// errno saying why, when one is still there.
bool file_remove(const char* path);
// Tokens between any of the delimiter characters, each in its own zero-filled
// string of STRING_ITEM_BYTES bytes; a longer token is cut to 254 characters.
// The caller frees each string, then the list with ptrlist_free.
PtrList* string_split(const char* text, const char* delimiters);
