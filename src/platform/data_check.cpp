// The data check: sizes of every listed file, then checksums within a budget.
#include "platform/data_check.h"

#include "core/files.h"
#include "core/platform.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

// On an ok read the result and the reason both come from manifest_parse; the other three outcomes
// write *why here and share the false at the end.
bool data_manifest_read(const std::string& dir, std::vector<ManifestEntry>* entries, std::string* why)
{
    FileRead read = file_read_bounded(path_to_utf8(path_from_utf8(dir) / MANIFEST_PATH).c_str(), MANIFEST_FILE_LIMIT);
    switch (read.status) {
    case FileReadStatus::ok: return manifest_parse(read.bytes, entries, why);
    case FileReadStatus::missing: *why = "not there"; break;
    case FileReadStatus::unreadable: *why = "cannot be read: " + read.why; break;
    case FileReadStatus::too_large: *why = std::to_string(read.size) + " bytes, far more than a manifest holds"; break;
    }
    return false;
}

std::string data_check(const std::string& dir, double budget_ms)
{
    // The clock starts before the manifest is read, so reading it and the size pass count against
    // the budget too.
    auto started = std::chrono::steady_clock::now();
    fs::path folder = path_from_utf8(dir);
    std::vector<ManifestEntry> entries;
    std::string why;
    if (!data_manifest_read(dir, &entries, &why))
        return std::string(MANIFEST_PATH) + " is missing or broken (" + why + ")";

    // This pass ignores the budget: a missing or cut short file is reported even when no time is
    // left for checksums.
    for (const ManifestEntry& entry : entries) {
        std::error_code error;
        fs::path file = folder / entry.path;
        // With an error code the call does not throw, and a folder under the listed name counts as
        // missing just as an absent file does.
        if (!fs::is_regular_file(file, error)) return entry.path + " is missing";
        uint64_t size = fs::file_size(file, error);
        if (error) return entry.path + " cannot be read (" + error.message() + ")";
        if (size != entry.size) {
            return entry.path + " is damaged: " + std::to_string(size) + " bytes where there should be " +
                   std::to_string(entry.size);
        }
    }
    // Small files are most of the list and the quickest to check; the large
    // ones (the videos) come last, where the budget may leave them at their size.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ManifestEntry& a, const ManifestEntry& b) { return a.size < b.size; });
    for (const ManifestEntry& entry : entries) {
        double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // The time is looked at between files, so a file once begun is measured to its end and the
        // check can overrun by that one file. Running out of time is not a fault.
        if (spent > budget_ms) break;
        uint64_t size = 0, checksum = 0;
        if (!manifest_measure(path_to_utf8(folder / entry.path), &size, &checksum))
            return entry.path + " cannot be read";
        // The size is compared again because the file is read afresh here, some time after the
        // first pass.
        if (size != entry.size || checksum != entry.checksum) return entry.path + " is damaged: its content has changed";
    }
    return "";
}

void host_check_data()
{
    std::error_code error;
    std::string dir = path_to_utf8(fs::current_path(error));
    std::string fault = data_check(dir);
    // An empty string means no fault was found, so start-up goes on without a word.
    if (fault.empty()) return;
    std::string message = "the game's data in " + dir + " is not whole: " + fault +
                          ". Rebuild the game (cmake --build) or reinstall it.";
    fatal_error(message.c_str());
}
