// The levels step. The shipped levels are numbered on from 1 without a gap:
// content/levels/levelN.txt are the first set, content/levels/setK/levelN.txt
// the K-th. Each grid people edit becomes assets/levels/levelN.tx, the records
// the game reads, and assets/levels/levelN.par, its par: the length of its
// shortest solution under the game's own rules, as the solver finds it. A level
// that one key pressed again and again wins is refused. The first comment line,
// "# Title: what the level is about", gives its title, and
// assets/levels/levels.txt lists every level with its set and title.
#include "content.h"
#include "level_io.h"
#include "steps.h"

#include "game/board/level.h"

#include <filesystem>

static std::string set_folder(int set) { return set == 1 ? "levels/" : "levels/set" + std::to_string(set) + "/"; }

// The level files under levels/ and its set folders, whatever their numbers.
static size_t level_files_present(const ContentBuild& build)
{
    size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(build.content / "levels", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.rfind("level", 0) == 0 && it->path().extension() == ".txt") count++;
    }
    return count;
}

std::vector<ContentLevel> content_levels(ContentBuild& build)
{
    std::vector<ContentLevel> levels;
    int set = 1;
    for (int n = 1; n <= (int)LEVEL_INDEX_MAX; n++) {
        std::string name = "level" + std::to_string(n) + ".txt";
        // In the set of the level before it, or the start of the next set.
        if (!content_exists(build, set_folder(set) + name)) {
            if (levels.empty() || !content_exists(build, set_folder(set + 1) + name)) break;
            set++;
        }
        levels.push_back(ContentLevel{n, set, set_folder(set) + name});
    }
    if (levels.empty()) content_fail(build, "levels/level1.txt: missing");
    size_t present = level_files_present(build);
    if (present != levels.size())
        content_fail(build, "levels: " + std::to_string(present) + " level files, but only levels 1 to " +
                                std::to_string(levels.size()) + " follow on one another set by set");
    return levels;
}

std::string level_title_of(const std::string& text, std::string& error)
{
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    size_t colon = first.find(':');
    if (first.rfind("# ", 0) != 0 || colon == std::string::npos || colon <= 2) {
        error = "the first line is not \"# Title: what the level is about\"";
        return "";
    }
    std::string title = first.substr(2, colon - 2);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    bool printable = !title.empty() && title.size() <= LEVEL_NAME_MAX;
    for (char c : title) printable = printable && c >= ' ' && c < 127;
    if (!printable) {
        error = "a title is 1 to " + std::to_string(LEVEL_NAME_MAX) + " printable characters";
        return "";
    }
    return title;
}

void build_levels(ContentBuild& build)
{
    LevelIndex index;
    for (const ContentLevel& shipped : content_levels(build)) {
        const std::string& source = shipped.source;
        std::string stem = "levels/level" + std::to_string(shipped.number);
        std::string text = content_read_text(build, source);
        LevelText level;
        std::string error;
        std::string title = level_title_of(text, error);
        if (title.empty() || !level_text_parse(text, level, error)) {
            content_fail(build, source + ": " + error);
            continue;
        }
        index.levels.push_back(ShippedLevel{(uint8_t)shipped.set, title});
        std::vector<LevelRecord> records = level_text_records(level);
        content_write(build, stem + ".tx", level_records_bytes(records));
        Board start;
        SolveResult solved = board_of_records(records, start) ? solve(start) : SolveResult{};
        if (!solved.solvable) {
            content_fail(build, source + ": the solver finds no solution, so the level has no par");
            continue;
        }
        if (char key = one_key_win(start)) {
            content_fail(build, source + ": pressing " + std::string(1, key) + " again and again wins it");
            continue;
        }
        std::string par = std::to_string(solved.moves.size()) + "\n";
        content_write(build, stem + ".par", std::vector<uint8_t>(par.begin(), par.end()));
    }
    if (!build.errors.empty()) return;
    std::string listed = level_index_text(index);
    LevelIndex check;
    std::string why;
    // What the game will read back, read back here first.
    if (!level_index_parse(listed, check, why)) content_fail(build, "levels/levels.txt: " + why);
    content_write(build, "levels/levels.txt", std::vector<uint8_t>(listed.begin(), listed.end()));
}
