// One running copy per state folder: a lock on a file in the folder, held for
// the whole run and let go by the system however the program ends. A second
// copy started with the same folder is told so before it touches state.dat.
#pragma once

#include <string>

constexpr const char* INSTANCE_LOCK_FILE = "velmora.lock";

enum class InstanceLock {
    TAKEN,    // this copy holds the folder
    IN_USE,   // another running copy holds it
    NO_LOCK,  // no lock file could be made or opened: the game runs unlocked
};

// Takes the lock on the file at path (UTF-8), made when missing. The file is
// left in place afterwards: removing it would let a third copy lock a fresh
// file while the first still runs.
InstanceLock instance_lock_take(const std::string& path);

// Takes the lock in the user's state folder (the user_file service), or stops
// the program (fatal_error) with a message naming the folder when another copy
// holds it. Without a state folder nothing is kept, so there is nothing to
// guard; a folder where no lock file can be made (read-only) cannot be
// written by either copy, and the game runs.
void host_hold_state_folder();
