// Flushing and renaming with the system's own calls.
#include "platform/durable_files.h"

#include "core/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

bool host_file_sync(FILE* file)
{
    if (fflush(file) != 0) return false;
#ifdef _WIN32
    HANDLE handle = (HANDLE)_get_osfhandle(_fileno(file));
    if (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle)) {
        errno = EIO;
        return false;
    }
    return true;
#else
    // A file system that cannot sync (EINVAL) has nothing more to flush.
    return fsync(fileno(file)) == 0 || errno == EINVAL || errno == ENOTSUP;
#endif
}

bool host_file_rename(const char* from, const char* to, std::string* why)
{
#ifdef _WIN32
    if (MoveFileExW(path_from_utf8(from).c_str(), path_from_utf8(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *why = std::system_category().message((int)GetLastError());
    return false;
#else
    if (rename(from, to) != 0) {
        *why = strerror(errno);
        return false;
    }
    // On POSIX systems the folder holds the name, so it is flushed too (where
    // the system lets a folder be opened for it); the file is in place either
    // way, this only hastens the name to the disk.
    std::filesystem::path folder = std::filesystem::path(to).parent_path();
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
#endif
}
