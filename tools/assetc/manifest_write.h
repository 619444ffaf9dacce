// The data manifest (core/manifest.h) of a finished assets folder: the size and
// checksum of each runtime file, so the game's data can be told by what it
// holds and an install checked whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes assets_dir/manifest.txt listing the files, given relative to
// assets_dir ("img/frame.px"). The same files give the same bytes, whatever
// their order or the folder's name. False, with the reason, when a file cannot
// be read or the manifest cannot be written.
bool manifest_write(const std::filesystem::path& assets_dir, const std::vector<std::string>& files,
                    std::string* error);
