// The one scratch file a fuzz target hands to a reader that works on files:
// in memory where the system has a folder for that (what is fuzzed is what the
// reader makes of the bytes, not the disk), else in the system's temporary
// folder. Named for the process, written over by each input, and removed once
// at the end, so no input pays for creating and deleting a file.
#pragma once

#include "core/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const char* fuzz_scratch_path(const char* suffix)
{
    static std::string path;
    if (path.empty()) {
        std::error_code error;
        std::filesystem::path folder = "/dev/shm";
        if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::temp_directory_path(error);
        path = (folder / ("velmora_fuzz." + std::to_string(getpid()) + suffix)).string();
        atexit([] { file_remove(path.c_str()); });
    }
    return path.c_str();
}
