// Writes the data manifest from the runtime files as they lie on disk.
#include "manifest_write.h"

#include "core/files.h"
#include "core/manifest.h"

#include <cerrno>
#include <cstring>

// Measures the files one by one, formats the entries as one text and writes it last, so an
// unreadable file ends the run before manifest.txt is touched.
bool manifest_write(const std::filesystem::path& assets_dir, const std::vector<std::string>& files,
                    std::string* error)
{
    std::vector<ManifestEntry> entries;
    for (const std::string& file : files) {
        // Listed under assets/ whatever the folder is called: img/a.px in out/ becomes
        // assets/img/a.px.
        ManifestEntry entry{"assets/" + file, 0, 0};
        if (!manifest_measure((assets_dir / file).string(), &entry.size, &entry.checksum)) {
            *error = (assets_dir / file).string() + ": cannot be read";
            return false;
        }
        entries.push_back(entry);
    }
    std::string text = manifest_format(entries, error);
    if (text.empty()) return false;
    std::string path = (assets_dir / "manifest.txt").string();
    if (!file_write(text.data(), (uint32_t)text.size(), path.c_str())) {
        *error = path + ": " + strerror(errno);
        return false;
    }
    return true;
}
