// velmora-levelc LEVEL.txt OUT.tx: compiles a level from its text form into
// the record file the game reads.
#include "level_io.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: velmora-levelc LEVEL.txt OUT.tx\n");
        return 2;
    }
    std::vector<LevelRecord> records;
    std::string error;
    if (!load_level_records(argv[1], records, error)) {
        fprintf(stderr, "velmora-levelc: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = level_records_bytes(records);
    FILE* out = fopen(argv[2], "wb");
    if (!out || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || fclose(out) != 0) {
        fprintf(stderr, "velmora-levelc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
