// The kept attempt's file.
#include "game/front/attempt.h"
#include "game/state.h"

#include "core/files.h"
#include "core/platform.h"
#include "game/board/history.h"
#include "game/board/level.h"

#include <cerrno>
#include <cstring>
#include <sstream>


// The attempt in play is kept as a short text file, and read back under strict checks. Saving
// turns the game's history into text and replaces the file, or removes it while the log is empty.
// Loading refuses an oversized file before reading it, then parses the rest; whatever fails is
// renamed out of the way with a warning, and the caller gets false.
static std::string attempt_path() { return user_file(ATTEMPT_FILE); }

std::string attempt_text(const KeptAttempt& attempt)
{
    return "velmora attempt " + std::to_string(ATTEMPT_VERSION) + "\nlevel " + std::to_string(attempt.level) +
           "\nlog " + attempt.log + "\nend\n";
}

bool attempt_parse(const std::string& text, KeptAttempt& attempt, std::string& why)
{
    attempt = KeptAttempt{};
    std::istringstream lines(text);
    std::string line;
    auto next_line = [&]() {
        if (!std::getline(lines, line)) return false;
        // Lines ending in CR LF read the same as those ending in LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!next_line() || line != "velmora attempt " + std::to_string(ATTEMPT_VERSION)) {
        why = text.empty() ? "it is empty" : "it is not an attempt of this version";
        return false;
    }
    // "level " takes 6 characters, so a length of 7 to 9 means one to three digits, too few to
    // overflow strtoul.
    if (!next_line() || line.rfind("level ", 0) != 0 || line.size() < 7 || line.size() > 9 ||
        line.find_first_not_of("0123456789", 6) != std::string::npos) {
        why = "its level line is broken";
        return false;
    }
    unsigned long level = strtoul(line.c_str() + 6, nullptr, 10);
    // The level must fit the uint8_t it is stored in: "level 300" passes the digit test and is
    // refused here.
    if (level < 1 || level > 255) {
        why = "its level line is broken";
        return false;
    }
    if (!next_line() || (line.rfind("log ", 0) != 0 && line != "log")) {
        why = "its log line is broken";
        return false;
    }
    // "log RRDZL" gives "RRDZL"; both "log" and "log " give an empty log.
    std::string log = line.size() > 4 ? line.substr(4) : "";
    if (log.find_first_not_of("LRUDZYX") != std::string::npos) {
        why = "its log holds a command the game does not have";
        return false;
    }
    // The last call must find no further line: text after "end" refuses the file, while its
    // closing newline does not.
    if (!next_line() || line != "end" || next_line()) {
        why = "it does not end where it should";
        return false;
    }
    // Filled in only after every check, so a refused text leaves level 0 and an empty log.
    attempt.level = (uint8_t)level;
    attempt.log = log;
    return true;
}

void attempt_save()
{
    // A level of the player's own is not kept: the attempt names a level number.
    if (!game.level_in_play || level_is_own()) return;
    std::string path = attempt_path();
    if (path.empty()) return;
    if (game.history.log.empty()) {
        file_remove(path.c_str());
        return;
    }
    std::string text = attempt_text(KeptAttempt{game.history.level, game.history.log});
    std::string why;
    if (!file_replace(text.data(), text.size(), path.c_str(), ".tmp", &why)) {
        // One warning for a run of failed saves; a save that succeeds arms it again.
        if (!game.course.attempt_fault_told) warning(("cannot keep the attempt in " + path + ": " + why).c_str());
        game.course.attempt_fault_told = true;
        return;
    }
    game.course.attempt_fault_told = false;
}

void attempt_forget()
{
    std::string path = attempt_path();
    if (!path.empty()) file_remove(path.c_str());
}

void attempt_set_aside(const std::string& why)
{
    std::string path = attempt_path();
    if (path.empty()) return;
    std::string aside = path + ".bad";
    std::error_code error;
    // With an error code given, a rename that fails does not throw.
    std::filesystem::rename(path_from_utf8(path), path_from_utf8(aside), error);
    warning((path + " " + why + "; set aside as " + aside + ", the level starts afresh").c_str());
}

bool attempt_load(KeptAttempt& attempt)
{
    std::string path = attempt_path();
    if (path.empty()) return false;
    FileStamp stamp = file_stamp(path.c_str());
    if (stamp.place.empty()) return false;
    if (stamp.size > (int64_t)ATTEMPT_MAX_BYTES) {
        attempt_set_aside("is too large to be an attempt");
        return false;
    }
    FileBlob* blob = file_read_blob(path.c_str());
    // A blob without data becomes an empty text, which the parser refuses.
    std::string text = blob->data ? std::string((const char*)blob->data, (size_t)blob->size) : std::string();
    blob_free(blob);
    std::string why;
    if (!attempt_parse(text, attempt, why)) {
        attempt_set_aside("is not a kept attempt (" + why + ")");
        return false;
    }
    return true;
}
