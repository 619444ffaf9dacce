// The levels step: each content/levels/levelN.txt, the grid people edit,
// becomes assets/levels/levelN.tx, the records the game reads.
#include "content.h"
#include "level_text.h"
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
        content_write(build, "levels/level" + std::to_string(n) + ".tx", level_records_bytes(level_text_records(level)));
    }
}
