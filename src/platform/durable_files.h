// Files that last a power loss, for the hosts to hand the engine as services:
// a stdio file flushed down to the disk, and a rename that holds once it
// returns. The system's own calls: fsync on the file and on its folder on
// POSIX systems, FlushFileBuffers and a write-through MoveFileEx on Windows.
#pragma once

#include <cstdio>
#include <string>

// False, with errno saying why, when the bytes may not be on the disk; a file
// system that cannot sync has nothing more to flush.
bool host_file_sync(FILE* file);
// Renames from over to; false with the system's reason in *why.
bool host_file_rename(const char* from, const char* to, std::string* why);
