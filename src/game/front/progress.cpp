// The player's progress file.
#include "game/front/progress.h"
#include "game/state.h"

#include "game/board/level.h"
#include "game/board/referee.h"
#include "game/front/card.h"
#include "game/front/replay.h"

#include "core/files.h"
#include "core/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

static void say(const std::string& line) { warning(line.c_str()); }

std::string progress_path() { return user_file(PROGRESS_SAVE_NAME); }

// The levels a progress keeps: those that ship, or while the game cannot say
// how many those are, as many as a progress holds, so none is forgotten.
uint8_t progress_levels()
{
    uint8_t count = level_count();
    return count ? count : (uint8_t)LEVEL_INDEX_MAX;
}

static const LevelStats NO_RECORD{};

const LevelStats& progress_level(const Progress& p, uint8_t level)
{
    return level >= 1 && level <= p.levels.size() ? p.levels[level - 1] : NO_RECORD;
}

LevelStats& progress_level_for_change(Progress& p, uint8_t level)
{
    if (level < 1) level = 1;
    if (p.levels.size() < level) p.levels.resize(level);
    return p.levels[level - 1];
}

bool progress_won_up_to(uint8_t last)
{
    for (uint8_t level = 1; level <= last; level++)
        if (progress_level(game.progress, level).best == 0) return false;
    return last > 0;
}

bool progress_finished()
{
    // The game ends after the first set; the later sets are more to play.
    uint8_t last = level_set_last(1) ? level_set_last(1) : progress_levels();
    return game.progress.reached >= last && progress_won_up_to(last);
}

std::string progress_marks_text(const LevelStats& record)
{
    std::string marks;
    if (record.par) marks += 'p';
    if (record.clean) marks += 'c';
    if (record.unaided) marks += 'u';
    return marks.empty() ? "-" : marks;
}

std::string progress_time_text(uint32_t ms)
{
    if (ms == 0) return "-";
    uint32_t tenths = ms / 100, seconds = tenths / 10, minutes = seconds / 60;
    char buffer[24];
    if (minutes >= 60)
        snprintf(buffer, sizeof buffer, "%u:%02u:%02u", minutes / 60, minutes % 60, seconds % 60);
    else if (minutes > 0)
        snprintf(buffer, sizeof buffer, "%u:%02u.%u", minutes, seconds % 60, tenths % 10);
    else
        snprintf(buffer, sizeof buffer, "%u.%u", seconds, tenths % 10);
    return buffer;
}

std::string progress_text(const Progress& p)
{
    std::string text = "velmora progress " + std::to_string(PROGRESS_VERSION) + "\n";
    text += "reached " + std::to_string(p.reached) + "\n";
    if (!p.seen.empty()) {
        text += "seen";
        for (const std::string& name : p.seen) text += " " + name;
        text += "\n";
    }
    for (size_t index = 0; index < p.levels.size(); index++) {
        const LevelStats& r = p.levels[index];
        if (r == LevelStats{}) continue;
        std::string line = "level " + std::to_string(index + 1);
        auto field = [&line](const char* name, uint32_t value) {
            if (value) line += std::string(" ") + name + " " + std::to_string(value);
        };
        field("best", r.best);
        field("time", r.time_ms);
        field("attempts", r.attempts);
        field("undos", r.undos);
        field("hints", r.hints);
        if (r.par || r.clean || r.unaided) line += " marks " + progress_marks_text(r);
        field("split", r.split_ms);
        text += line + "\n";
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

static std::vector<std::string> words_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "p", "c" and "u", each at most once.
static bool parse_marks(const std::string& word, LevelStats& r)
{
    for (char c : word) {
        bool* mark = c == 'p' ? &r.par : c == 'c' ? &r.clean : c == 'u' ? &r.unaided : nullptr;
        if (!mark || *mark) return false;
        *mark = true;
    }
    return !word.empty();
}

// "level N" and its names with numbers; false for anything else.
static bool parse_level_line(const std::vector<std::string>& words, Progress& p)
{
    unsigned long level = 0;
    if (words.size() < 2 || words.size() % 2 != 0 || !whole_number(words[1], 255, level) || level < 1) return false;
    // Each level once.
    if (level <= p.levels.size() && !(p.levels[level - 1] == LevelStats{})) return false;
    LevelStats r;
    std::string named;
    for (size_t i = 2; i < words.size(); i += 2) {
        const std::string &name = words[i], &value = words[i + 1];
        if (named.find(" " + name + " ") != std::string::npos) return false;
        named += " " + name + " ";
        unsigned long number = 0;
        if (name == "marks") {
            if (!parse_marks(value, r)) return false;
            continue;
        }
        bool moves = name == "best";
        if (!whole_number(value, moves ? 65535 : PROGRESS_TIME_LIMIT, number)) return false;
        if (moves) r.best = (uint16_t)number;
        else if (name == "time") r.time_ms = (uint32_t)number;
        else if (name == "attempts") r.attempts = (uint32_t)number;
        else if (name == "undos") r.undos = (uint32_t)number;
        else if (name == "hints") r.hints = (uint32_t)number;
        else if (name == "split") r.split_ms = (uint32_t)number;
        else return false;
    }
    progress_level_for_change(p, (uint8_t)level) = r;
    return true;
}

// The names of a "seen" line: lower-case words, each kept once; none is fine.
static bool seen_names(const std::string& rest, std::vector<std::string>& seen)
{
    std::istringstream words(rest);
    std::string name;
    while (words >> name) {
        if (name.size() > 32) return false;
        for (char c : name)
            if (c < 'a' || c > 'z') return false;
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
    }
    // A line naming nothing says nothing seen: no reason to set a file aside.
    return true;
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
    if (version > PROGRESS_VERSION) {
        why = "it is of version " + std::to_string(version) + ", this game reads versions up to " +
              std::to_string(PROGRESS_VERSION);
        return false;
    }
    bool reached = false, ended = false, seen = false;
    for (size_t index = 1; index < lines.size(); index++) {
        std::vector<std::string> words = words_of(lines[index]);
        std::string key = words.empty() ? "" : words[0];
        unsigned long level = 0, moves = 0;
        bool fine = false;
        if (ended) {
            fine = false;
        } else if (key == "reached" && words.size() == 2) {
            fine = !reached && whole_number(words[1], 255, level) && level >= 1;
            p.reached = (uint8_t)(level > progress_levels() ? progress_levels() : level);
            reached = fine;
        } else if (version == 1 && key == "best" && words.size() == 3) {
            fine = whole_number(words[1], 255, level) && level >= 1 && whole_number(words[2], 65535, moves) &&
                   moves >= 1;
            if (fine) {
                LevelStats& r = progress_level_for_change(p, (uint8_t)level);
                r.best = (uint16_t)moves;
                // The par mark is the one a best alone proves.
                uint16_t par = par_read((uint8_t)level);
                r.par = par > 0 && moves <= par;
            }
        } else if (version >= 2 && key == "level") {
            fine = parse_level_line(words, p);
        } else if (key == "seen") {
            std::string names;
            for (size_t w = 1; w < words.size(); w++) names += words[w] + " ";
            fine = !seen && seen_names(names, p.seen);
            seen = true;
        } else if (key == "end" && words.size() == 1) {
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

// The better of two values where 0 stands for none.
static void keep_least(uint32_t kept, uint32_t& now)
{
    if (kept && (!now || kept < now)) now = kept;
}

// What the file held, joined with what was played since.
static void merge_kept(const LevelStats& kept, LevelStats& now)
{
    uint32_t best = now.best;
    keep_least(kept.best, best);
    now.best = (uint16_t)best;
    keep_least(kept.time_ms, now.time_ms);
    keep_least(kept.split_ms, now.split_ms);
    now.attempts += kept.attempts;
    now.undos += kept.undos;
    now.hints += kept.hints;
    now.par = now.par || kept.par;
    now.clean = now.clean || kept.clean;
    now.unaided = now.unaided || kept.unaided;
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
        for (size_t index = 0; index < kept.levels.size(); index++)
            merge_kept(kept.levels[index], progress_level_for_change(game.progress, (uint8_t)(index + 1)));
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

static uint32_t whole_ms(double ms)
{
    if (ms < 1.0) return 1;  // a win takes some time: 0 stands for none
    return ms >= (double)PROGRESS_TIME_LIMIT ? PROGRESS_TIME_LIMIT : (uint32_t)ms;
}

// A level start: an entry (from the menu, the level before or a resumed
// attempt) or the same level again after a death or the restart key, whose
// history goes on and whose clock does too.
static void clock_level_started(uint8_t level)
{
    RunClock& run = game.run;
    bool same_attempt = run.level == level && (!game.history.log.empty() || game.course.resume_pending);
    if (!same_attempt) {
        run.level = level;
        run.level_ms = 0;
        // A kept attempt from an earlier program: the time it took so far is
        // not known, so neither its time nor a run counts.
        bool resumed = game.course.resume_pending;
        run.level_whole = !resumed;
        if (level == 1 && !resumed) {
            run.run_on = true;
            run.run_ms = 0;
            run.run_next = 1;
            run.split_level = 0;
        } else if (resumed || !run.run_on || run.run_next != level) {
            run.run_on = false;
        }
    }
    run.ticking = true;
}

void progress_level_reached(uint8_t level)
{
    progress_load();
    // A level past the last (the restart key during the ending) keeps no record.
    if (level < 1 || level > progress_levels()) return;
    clock_level_started(level);
    if (level > game.progress.reached) game.progress.reached = level;
    // A kept attempt resumed is the same attempt, going on.
    if (!game.course.resume_pending) progress_level_for_change(game.progress, level).attempts++;
    progress_write();
}

void progress_clock_tick(double ms)
{
    if (!game.run.ticking || ms <= 0) return;
    game.run.level_ms += ms;
    if (game.run.run_on) game.run.run_ms += ms;
}

// The undos of the level's history: its log's undo letters.
static uint32_t undos_made()
{
    char undo = command_letter(CMD_UNDO);
    return (uint32_t)std::count(game.history.log.begin(), game.history.log.end(), undo);
}

void progress_level_won(uint8_t level, uint16_t moves)
{
    progress_load();
    // Someone else's win, watched, is no record of the player's.
    if (level < 1 || level > progress_levels() || replay_playing()) return;
    RunClock& run = game.run;
    bool timed = run.ticking && run.level == level && run.level_whole;
    run.ticking = false;
    LevelStats& r = progress_level_for_change(game.progress, level);
    if (moves > 0 && (r.best == 0 || moves < r.best)) r.best = moves;
    uint32_t undos = undos_made(), hints = game.history.hints;
    r.undos += undos;
    r.hints += hints;
    uint16_t par = par_read(level);
    if (par > 0 && moves > 0 && moves <= par) r.par = true;
    if (undos == 0) r.clean = true;
    if (hints == 0) r.unaided = true;
    if (timed) keep_least(whole_ms(run.level_ms), r.time_ms);
    if (timed && run.run_on && run.run_next == level) {
        uint32_t split = whole_ms(run.run_ms);
        run.split_level = level;
        run.split_ms = split;
        run.split_had_best = r.split_ms != 0;
        run.split_gain_ms = run.split_had_best ? (int64_t)split - (int64_t)r.split_ms : 0;
        keep_least(split, r.split_ms);
        run.run_next = (uint8_t)(level + 1);
    }
    uint8_t next = level < progress_levels() ? (uint8_t)(level + 1) : level;
    if (next > game.progress.reached) game.progress.reached = next;
    progress_write();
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
    game.run = RunClock{};
    std::error_code error;
    std::string path = progress_path();
    // A file that could not be read is not the game's to remove.
    if (!path.empty() && !game.progress_file.blocked) fs::remove(path_from_utf8(path), error);
    game_note("progress forgotten");
}
