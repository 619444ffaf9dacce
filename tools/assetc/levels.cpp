// The levels step: each content/levels/levelN.txt, the grid people edit,
// becomes assets/levels/levelN.tx, the records the game reads, and
// assets/levels/levelN.par, its par: the length of its shortest solution under
// the game's own rules, as the solver finds it.
#include "content.h"
#include "level_io.h"
#include "steps.h"

void build_levels(ContentBuild& build)
{
    for (int n = 1; n <= 7; n++) {
        std::string source = "levels/level" + std::to_string(n) + ".txt";
        if (!content_exists(build, source)) {
            content_fail(build, source + ": missing");
            continue;
        }
        std::string text = content_read_text(build, source);
        LevelText level;
        std::string error;
        if (!level_text_parse(text, level, error)) {
            content_fail(build, source + ": " + error);
            continue;
        }
        std::vector<LevelRecord> records = level_text_records(level);
        content_write(build, "levels/level" + std::to_string(n) + ".tx", level_records_bytes(records));
        Board start;
        SolveResult solved = board_of_records(records, start) ? solve(start) : SolveResult{};
        if (!solved.solvable) {
            content_fail(build, source + ": the solver finds no solution, so the level has no par");
            continue;
        }
        std::string par = std::to_string(solved.moves.size()) + "\n";
        content_write(build, "levels/level" + std::to_string(n) + ".par", std::vector<uint8_t>(par.begin(), par.end()));
    }
}
