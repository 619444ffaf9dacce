// The player's progress file.
#include "game/front/progress.h"
#include "game/state.h"

#include "core/files.h"
#include "core/platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;



static void say(const std::string& line) { warning(line.c_str()); }

std::string progress_path() { return user_file(PROGRESS_SAVE_NAME); }

std::string progress_text(const Progress& p)
{
    std::string text = "velmora progress " + std::to_string(PROGRESS_VERSION) + "\n";
    text += "reached " + std::to_string(p.reached) + "\n";
    for (int level = 1; level <= PROGRESS_LEVELS; level++)
        if (p.best[level]) text += "best " + std::to_string(level) + " " + std::to_string(p.best[level]) + "\n";
    if (!p.seen.empty()) {
        text += "seen";
        for (const std::string& name : p.seen) text += " " + name;
        text += "\n";
    }
    return text + "end\n";
}

// A whole decimal number in 0..limit and nothing else.
static bool whole_number(const std::string& word, unsigned long limit, unsigned long& value)
{
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    value = strtoul(word.c_str(), nullptr, 10);
    return value <= limit;
}

// The names of a "seen" line: lower-case words, each kept once.
static bool seen_names(const std::string& rest, std::vector<std::string>& seen)
{
    std::istringstream words(rest);
    std::string name;
    bool any = false;
    while (words >> name) {
        if (name.size() > 32) return false;
        for (char c : name)
            if (c < 'a' || c > 'z') return false;
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
        any = true;
    }
    return any;
}

bool progress_parse(const std::string& text, Progress& p, std::string& why)
{
    p = Progress{};
    std::vector<std::string> lines = text_lines(text);
    if (lines.empty() || lines[0].rfind("velmora progress ", 0) != 0) {
        why = text.empty() ? "it is empty" : "it is not a progress file";
        return false;
    }
    unsigned long version = 0;
    if (!whole_number(lines[0].substr(17), 1000000, version) || version == 0) {
        why = "its version line is broken";
        return false;
    }
    if (version != PROGRESS_VERSION) {
        why = "it is of version " + std::to_string(version) + ", this game reads version " +
              std::to_string(PROGRESS_VERSION);
        return false;
    }
    bool reached = false, ended = false;
    for (size_t index = 1; index < lines.size(); index++) {
        std::istringstream words(lines[index]);
        std::string key, first, second, extra;
        words >> key >> first >> second >> extra;
        unsigned long level = 0, moves = 0;
        bool fine = false;
        if (ended) {
            fine = false;
        } else if (key == "reached" && second.empty()) {
            fine = whole_number(first, 255, level) && level >= 1;
            p.reached = (uint8_t)(level > PROGRESS_LEVELS ? PROGRESS_LEVELS : level);
            reached = fine;
        } else if (key == "best" && extra.empty()) {
            fine = whole_number(first, 255, level) && level >= 1 && whole_number(second, 65535, moves) && moves >= 1;
            // A level this game does not have keeps no best.
            if (fine && level <= PROGRESS_LEVELS) p.best[level] = (uint16_t)moves;
        } else if (key == "seen") {
            fine = seen_names(lines[index].substr(4), p.seen);
        } else if (key == "end" && first.empty()) {
            fine = ended = true;
        }
        if (!fine) {
            why = "line " + std::to_string(index + 1) + " is not understood";
            return false;
        }
    }
    if (!ended || !reached) {
        why = "it is cut short";
        return false;
    }
    return true;
}

// What the file says, read whole: ok with the progress in p, or not, with the
// read's own status (a file that is there but cannot be read says nothing of
// what it holds). A file read whole that does not parse is too_large or ok
// with why set.
static FileRead read_progress(const std::string& path, Progress& p, std::string& why)
{
    FileRead read = file_read_bounded(path.c_str(), PROGRESS_FILE_LIMIT);
    p = Progress{};
    why.clear();
    if (read.status == FileReadStatus::too_large)
        why = "it is " + std::to_string(read.size) + " bytes, far more than a progress file holds";
    else if (read.status == FileReadStatus::ok && !progress_parse(read.bytes, p, why))
        p = Progress{};
    return read;
}

// The file could not be read: it stays as it is and nothing is written over
// it, until a later save finds it readable again.
static void block_writes(const std::string& line)
{
    game.progress_file.blocked = true;
    say(line + "; it is left as it is, and progress will not be kept until it can be read");
    game_note("progress unreadable");
}

void progress_load()
{
    if (game.progress_file.loaded) return;
    game.progress_file.loaded = true;
    game.progress = Progress{};
    std::string path = progress_path();
    // No state folder: the host has said why, and nothing is kept.
    if (path.empty()) return;
    std::string why;
    FileRead read = read_progress(path, game.progress, why);
    if (read.status == FileReadStatus::missing) return;
    if (read.status == FileReadStatus::unreadable) {
        block_writes(file_read_problem(read, "the progress file", path.c_str()));
        return;
    }
    if (why.empty()) return;
    // Read whole and not a progress file: set aside under a name of its own,
    // never over a copy set aside before.
    game.progress = Progress{};
    std::string aside, aside_why;
    if (!file_set_aside(path, &aside, &aside_why)) {
        block_writes("the progress file " + path + " cannot be used (" + why + ") and cannot be set aside (" +
                     aside_why + ")");
        return;
    }
    say("the progress file " + path + " cannot be used (" + why + "); set aside as " + aside +
        ", starting fresh");
    game_note("progress set aside");
}

// A save while the file could not be read: read it again, and where it can be
// read now, go on from what it holds and what was won since.
static bool writes_unblocked(const std::string& path)
{
    Progress kept;
    std::string why;
    FileRead read = read_progress(path, kept, why);
    if (read.status == FileReadStatus::missing) {
        game.progress_file.blocked = false;
    } else if (read.status == FileReadStatus::ok && why.empty()) {
        game.progress_file.blocked = false;
        if (kept.reached > game.progress.reached) game.progress.reached = kept.reached;
        for (int level = 1; level <= PROGRESS_LEVELS; level++)
            if (kept.best[level] && (!game.progress.best[level] || kept.best[level] < game.progress.best[level]))
                game.progress.best[level] = kept.best[level];
        for (const std::string& name : kept.seen)
            if (!progress_seen(name)) game.progress.seen.push_back(name);
    }
    if (!game.progress_file.blocked) say("the progress file " + path + " can be read again; progress is kept from now on");
    return !game.progress_file.blocked;
}

bool progress_write()
{
    std::string path = progress_path();
    if (path.empty()) return false;
    if (game.progress_file.blocked && !writes_unblocked(path)) return false;
    std::string text = progress_text(game.progress);
    std::string why;
    if (!file_replace(text.data(), text.size(), path.c_str(), ".tmp", &why)) {
        if (!game.progress_file.write_failure_said) say("cannot save the progress to " + path + ": " + why + " (play goes on)");
        game.progress_file.write_failure_said = true;
        return false;
    }
    game_note(("progress saved " + std::to_string(game.progress.reached)).c_str());
    return true;
}

void progress_level_reached(uint8_t level)
{
    progress_load();
    if (level < 1 || level > PROGRESS_LEVELS || level <= game.progress.reached) return;
    game.progress.reached = level;
    progress_write();
}

void progress_level_won(uint8_t level, uint16_t moves)
{
    progress_load();
    if (level < 1 || level > PROGRESS_LEVELS) return;
    bool changed = false;
    if (moves > 0 && (game.progress.best[level] == 0 || moves < game.progress.best[level])) {
        game.progress.best[level] = moves;
        changed = true;
    }
    uint8_t next = level < PROGRESS_LEVELS ? (uint8_t)(level + 1) : level;
    if (next > game.progress.reached) {
        game.progress.reached = next;
        changed = true;
    }
    if (changed) progress_write();
}

bool progress_seen(const std::string& name)
{
    const std::vector<std::string>& seen = game.progress.seen;
    return std::find(seen.begin(), seen.end(), name) != seen.end();
}

void progress_mark_seen(const std::string& name)
{
    progress_load();
    if (progress_seen(name)) return;
    game.progress.seen.push_back(name);
    progress_write();
}

void progress_forget()
{
    progress_load();
    game.progress = Progress{};
    std::error_code error;
    std::string path = progress_path();
    // A file that could not be read is not the game's to remove.
    if (!path.empty() && !game.progress_file.blocked) fs::remove(path_from_utf8(path), error);
    game_note("progress forgotten");
}
