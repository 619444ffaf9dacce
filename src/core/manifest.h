// The data manifest: assets/manifest.txt, written by the asset compiler beside
// the runtime files, says which files make up the game's data, with the size
// and checksum of each, so a folder can be told to be the game's by what it
// holds rather than by its name, and an install can be checked whole.
//
// The file is text with "\n" line ends (read with "\r\n" too, and without an
// end after the last line). Its first line is MANIFEST_HEADER; then
// one line per runtime file, sorted by path:
//     <path> <size in bytes, decimal> <FNV-1a 64-bit checksum, 16 lower-case hex digits>
// A path is relative to the data folder (the folder that holds assets/), with
// "/" between its parts, and has no spaces; "assets/img/frame.px".
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

constexpr const char* MANIFEST_PATH = "assets/manifest.txt";
constexpr const char* MANIFEST_HEADER = "velmora-data 1";
// The manifest is a line per file, a few kB; one far larger is not read.
constexpr size_t MANIFEST_FILE_LIMIT = 256 * 1024;

struct ManifestEntry {
    std::string path;
    uint64_t size;
    uint64_t checksum;
};

constexpr uint64_t FNV1A64_START = 0xcbf29ce484222325ull;

// FNV-1a over the bytes; pass the last result as start to go on over more.
uint64_t fnv1a64(const void* data, size_t size, uint64_t start = FNV1A64_START);
// Size and checksum of a whole file, read in pieces; false when it cannot be read.
bool manifest_measure(const std::string& path, uint64_t* size, uint64_t* checksum);

// The manifest's text for the entries, sorted by path. Empty, with the reason
// in *error, when a path could not be read back (absolute, "..", a space, a
// backslash, a control character, not under assets/, or listed twice).
std::string manifest_format(std::vector<ManifestEntry> entries, std::string* error);
// The entries of a manifest's text, in file order. False, with the reason and
// the line number in *error, for anything but a whole, well-formed manifest of
// at least one entry.
bool manifest_parse(const std::string& text, std::vector<ManifestEntry>* entries, std::string* error);
