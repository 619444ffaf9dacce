// The installed data checked whole against its manifest before the game
// starts, so a missing, cut short or altered file stops the game with its
// name instead of playing on as half a game. Portable.
#pragma once

#include "core/manifest.h"

#include <string>
#include <vector>

// Checksums are worked out, smallest file first, until this much time has
// gone; larger files left over are checked by size alone. The game's whole
// data (about 10 MB) takes 16 to 19 ms on a warm disk; the budget is for a
// slow or busy machine, where start-up must not wait on the videos.
constexpr double DATA_CHECK_BUDGET_MS = 250.0;

// The entries of the data folder dir's assets/manifest.txt; false, with the
// reason in *why, when it cannot be read or is not a whole manifest.
bool data_manifest_read(const std::string& dir, std::vector<ManifestEntry>* entries, std::string* why);

// The first fault of the data folder dir against dir/assets/manifest.txt, or
// empty when every file listed is there with its size (and, within the
// budget, its checksum). Names the file and what is wrong with it.
std::string data_check(const std::string& dir, double budget_ms = DATA_CHECK_BUDGET_MS);

// data_check of the working directory (the data folder the host entered);
// stops the program (fatal_error) with the fault and what to do about it.
void host_check_data();
