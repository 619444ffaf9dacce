// velmora-leveldump LEVEL.tx: prints a record file in the level text form.
#include "level_io.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: velmora-leveldump LEVEL.tx\n");
        return 2;
    }
    std::vector<LevelRecord> records;
    std::string error, text;
    if (!load_level_records(argv[1], records, error) || !level_text_from_records(records, text, error)) {
        fprintf(stderr, "velmora-leveldump: %s\n", error.c_str());
        return 1;
    }
    fputs(text.c_str(), stdout);
    return 0;
}
