// The data manifest's checksum, reader and writer; shared by the asset compiler
// that writes it and the hosts that look for the game's data.
#include "core/manifest.h"

#include "core/files.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <set>

// Checksums files, and turns lists of them into manifest text and back. manifest_measure feeds a
// file through fnv1a64 piece by piece; manifest_format and manifest_parse both put each path
// through path_problem, so writer and reader refuse the same paths. Both stop at the first fault
// and give its reason through error, which may be null. The parser collects into a local list and
// hands it over only when the whole text has passed.
uint64_t fnv1a64(const void* data, size_t size, uint64_t start)
{
    const uint8_t* bytes = (const uint8_t*)data;
    uint64_t hash = start;
    for (size_t i = 0; i < size; i++) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool manifest_measure(const std::string& path, uint64_t* size, uint64_t* checksum)
{
    FILE* file = file_open(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[1 << 16];
    uint64_t total = 0;
    uint64_t hash = FNV1A64_START;
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        // The last hash goes in as the start, so the result does not depend on how fread cuts the
        // file. An empty file gives size 0 and FNV1A64_START.
        hash = fnv1a64(buffer, got, hash);
        total += got;
    }
    // fread gives 0 at the end and on an error alike; ferror tells the two apart.
    bool ok = !ferror(file);
    fclose(file);
    if (!ok) return false;
    if (size) *size = total;
    if (checksum) *checksum = hash;
    return true;
}

// Why a path cannot stand in a manifest, or empty when it can.
static std::string path_problem(const std::string& path)
{
    if (path.rfind("assets/", 0) != 0 || path.size() == 7) return "is not a file under assets/";
    for (char c : path) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as below a space.
        if ((unsigned char)c <= ' ' || c == '\\' || c == 0x7f) return "holds a space, backslash or control character";
    }
    size_t start = 0;
    // With <=, a trailing slash yields a last, empty part: "assets/img/" has 11 characters, start
    // reaches 11 and the path is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "has an empty, \".\" or \"..\" part";
        start = end + 1;
    }
    return "";
}

std::string manifest_format(std::vector<ManifestEntry> entries, std::string* error)
{
    std::sort(entries.begin(), entries.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    std::string text = std::string(MANIFEST_HEADER) + "\n";
    for (size_t i = 0; i < entries.size(); i++) {
        const ManifestEntry& entry = entries[i];
        std::string problem = path_problem(entry.path);
        // Sorting has put equal paths side by side, so comparing with the neighbour is enough.
        if (problem.empty() && i > 0 && entries[i - 1].path == entry.path) problem = "is listed twice";
        if (!problem.empty()) {
            if (error) *error = "\"" + entry.path + "\" " + problem;
            return "";
        }
        char numbers[64];
        snprintf(numbers, sizeof numbers, " %" PRIu64 " %016" PRIx64 "\n", entry.size, entry.checksum);
        text += entry.path + numbers;
    }
    return text;
}

static bool parse_decimal(const std::string& text, uint64_t* out)
{
    // Any 19 digits stay below 2^64, so the sum cannot overflow; 20 digits could.
    if (text.empty() || text.size() > 19) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (uint64_t)(c - '0');
    }
    *out = value;
    return true;
}

static bool parse_hex16(const std::string& text, uint64_t* out)
{
    // Sixteen digits of 4 bits each fill the 64 bits exactly.
    if (text.size() != 16) return false;
    uint64_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = value << 4 | (uint64_t)digit;
    }
    *out = value;
    return true;
}

bool manifest_parse(const std::string& text, std::vector<ManifestEntry>* entries, std::string* error)
{
    auto fail = [&](size_t line, const std::string& why) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    std::vector<ManifestEntry> found;
    std::set<std::string> seen;
    size_t line_number = 0;
    // Line ends as any editor or copy leaves them: "\r\n" too, and none after
    // the last line (a line cut short in its middle does not parse).
    for (const std::string& line : text_lines(text)) {
        line_number++;
        if (line_number == 1) {
            if (line != MANIFEST_HEADER) return fail(1, std::string("not \"") + MANIFEST_HEADER + "\"");
            continue;
        }
        size_t first = line.find(' ');
        // In "assets/a.px 12 ..." first is 11 and second is 14, so the size is the 2 characters
        // from 12. A third space is refused here; two in a row leave an empty size, which
        // parse_decimal refuses.
        size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos)
            return fail(line_number, "not \"path size checksum\"");
        ManifestEntry entry;
        entry.path = line.substr(0, first);
        std::string problem = path_problem(entry.path);
        if (!problem.empty()) return fail(line_number, entry.path + " " + problem);
        // The lines need not be sorted here, so a set finds repeats wherever they stand.
        if (!seen.insert(entry.path).second) return fail(line_number, entry.path + " is listed twice");
        if (!parse_decimal(line.substr(first + 1, second - first - 1), &entry.size))
            return fail(line_number, "the size is not a decimal number");
        if (!parse_hex16(line.substr(second + 1), &entry.checksum))
            return fail(line_number, "the checksum is not 16 lower-case hex digits");
        found.push_back(std::move(entry));
    }
    if (line_number == 0) return fail(1, "empty");
    if (found.empty()) return fail(line_number, "lists no file");
    if (entries) *entries = std::move(found);
    return true;
}
