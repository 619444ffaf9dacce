// The player's levels folder, read and proven.
#include "game/front/own_levels.h"

#include "core/files.h"
#include "core/platform.h"
#include "rules/solver.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// How many boards the solver may look at to prove one of them.
static constexpr uint64_t OWN_LEVEL_BUDGET = 400'000;

// Fills the entry from the cheapest test to the dearest and returns at the first that fails, with
// playable still false and reason set, so a bad file still gets its line in the list.
static OwnLevel read_one(const fs::path& path)
{
    OwnLevel own;
    own.file = path_to_utf8(path.filename());
    own.name = path_to_utf8(path.stem());
    std::error_code error;
    // Asked before reading, so an oversized file is never loaded. On failure the size is
    // meaningless, hence error picks the reason first.
    uintmax_t size = fs::file_size(path, error);
    if (error || size > OWN_LEVEL_MAX_BYTES) {
        own.reason = error ? "unreadable" : "too large";
        return own;
    }
    FileBlob* blob = file_read_blob(path_to_utf8(path).c_str());
    std::string text = blob->data ? std::string((const char*)blob->data, (size_t)blob->size) : "";
    blob_free(blob);
    std::string why;
    if (!level_text_parse(text, own.level, why)) {
        own.reason = "not a level";
        return own;
    }
    // Until here the name is the file's stem, which a file that fails to parse keeps.
    if (!own.level.name.empty()) own.name = own.level.name;
    SolveResult solved = solve(level_text_board(own.level), OWN_LEVEL_BUDGET);
    if (!solved.solvable) {
        // Running out of budget proves nothing either way, so it gets its own reason.
        own.reason = solved.out_of_budget ? "too hard" : "cannot be won";
        return own;
    }
    own.playable = true;
    own.par = (uint16_t)solved.moves.size();
    return own;
}

std::vector<OwnLevel> own_levels_list()
{
    std::vector<OwnLevel> levels;
    std::string dir = levels_dir();
    if (dir.empty()) return levels;
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_from_utf8(dir), error)) {
        if (entry.path().extension() == ".txt" && entry.is_regular_file(error)) files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting must come before the cut: of nine files, the
    // first six by path stay, and only those reach the solver.
    std::sort(files.begin(), files.end());
    if (files.size() > OWN_LEVELS_LISTED) files.resize(OWN_LEVELS_LISTED);
    for (const fs::path& file : files) levels.push_back(read_one(file));
    return levels;
}
