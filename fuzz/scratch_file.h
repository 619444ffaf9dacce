// The one scratch file a fuzz target hands to a reader that works on files:
// in memory where the system has a folder for that (what is fuzzed is what the
// reader makes of the bytes, not the disk), else in the system's temporary
// folder. Named for the process, written over by each input, and removed once
// at the end, so no input pays for creating and deleting a file.
#pragma once

#include "core/files.h"

#include <cstdlib>
#include <fcntl.h>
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

// The scratch file holding exactly these bytes, for a target whose reader is
// what it fuzzes and not the writing: the file is opened once for the run and
// written over in place. Aborts when it cannot be.
inline const char* fuzz_scratch_holding(const uint8_t* data, size_t size, const char* suffix)
{
    static int fd = -1;
    const char* path = fuzz_scratch_path(suffix);
    if (fd < 0) fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) abort();
    for (size_t done = 0; done < size;) {
        ssize_t wrote = pwrite(fd, data + done, size - done, (off_t)done);
        if (wrote <= 0) abort();
        done += (size_t)wrote;
    }
    return path;
}
