// The state folder's lock: LockFileEx on Windows, flock elsewhere.
#include "platform/instance_lock.h"

#include "core/files.h"
#include "core/platform.h"

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>

InstanceLock instance_lock_take(const std::string& path)
{
    // Held open until the process ends; the system lets go of the lock then.
    HANDLE file = CreateFileW(path_from_utf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return InstanceLock::NO_LOCK;
    OVERLAPPED whole = {};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
        return InstanceLock::TAKEN;
    DWORD error = GetLastError();
    CloseHandle(file);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? InstanceLock::IN_USE : InstanceLock::NO_LOCK;
}
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock instance_lock_take(const std::string& path)
{
    // Held open until the process ends; the system lets go of the lock then.
    // Not inherited by anything the game might start.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return InstanceLock::NO_LOCK;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock::TAKEN;
    int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? InstanceLock::IN_USE : InstanceLock::NO_LOCK;
}
#endif

void host_hold_state_folder()
{
    std::string path = user_file(INSTANCE_LOCK_FILE);
    if (path.empty() || instance_lock_take(path) != InstanceLock::IN_USE) return;
    std::string folder = path_to_utf8(path_from_utf8(path).parent_path());
    std::string message = "another copy of Velmora is running with the state folder " + folder +
                          ": close it first (this copy changed nothing)";
    fatal_error(message.c_str());
}
