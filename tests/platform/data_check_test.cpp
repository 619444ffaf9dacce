// The installed data against its manifest: real files in a temporary folder,
// each case one way a file can be lost or altered.
#include "platform/data_check.h"

#include "core/manifest.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a small data folder with a matching manifest, spoils one thing in it, and compares the
// verdict of data_check with the expected text, where an empty verdict means whole data. Each
// scenario starts from its own temporary folder, so damage never carries over. The later tests
// cover a folder in a file's place and a check that has run out of time.
std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A data folder of two files and the manifest that lists them.
void make_data(const TempDir& dir)
{
    fs::create_directories(dir.path() / "assets" / "levels");
    dir.write("assets/levels/level1.tx", bytes_of("0123456789abcdefghij"));
    dir.write("assets/shaders.txt", bytes_of("void main() {}\n"));
    std::vector<ManifestEntry> entries;
    for (const char* path : {"assets/levels/level1.tx", "assets/shaders.txt"}) {
        ManifestEntry entry{path, 0, 0};
        // Measured from the files just written, so they must exist by now; the manifest does not
        // list itself.
        ASSERT_TRUE(manifest_measure(dir.file(path), &entry.size, &entry.checksum));
        entries.push_back(entry);
    }
    std::string error;
    dir.write("assets/manifest.txt", bytes_of(manifest_format(entries, &error)));
    ASSERT_EQ(error, "");
}

TEST(DataCheck, NamesTheFirstFileThatIsNotAsListed)
{
    struct Case {
        const char* name;
        const char* file;          // the file spoiled
        const char* content;       // its new content; null removes it
        const char* fault;         // the start of the verdict; "" for whole
    };
    // The sizes in the verdicts come from make_data: 20 characters in the level, 15 in the shader
    // text with its newline. Twenty X's keep the level's size, so the checksum alone can tell.
    const Case cases[] = {
        {"whole", nullptr, nullptr, ""},
        {"missing", "assets/levels/level1.tx", nullptr, "assets/levels/level1.tx is missing"},
        {"empty", "assets/levels/level1.tx", "", "assets/levels/level1.tx is damaged: 0 bytes where there should be 20"},
        {"truncated", "assets/shaders.txt", "void", "assets/shaders.txt is damaged: 4 bytes where there should be 15"},
        {"garbage of the same size", "assets/levels/level1.tx", "XXXXXXXXXXXXXXXXXXXX",
         "assets/levels/level1.tx is damaged: its content has changed"},
        {"no manifest", "assets/manifest.txt", nullptr, "assets/manifest.txt is missing or broken"},
        {"garbage manifest", "assets/manifest.txt", "velmora-data 1\nassets/x 1\n", "assets/manifest.txt is missing or broken"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        make_data(dir);
        // An empty string is not null, so the "empty" case writes a file of 0 bytes instead of
        // removing it.
        if (c.file && c.content) dir.write(c.file, bytes_of(c.content));
        if (c.file && !c.content) fs::remove(dir.file(c.file));
        std::string verdict = data_check(dir.path().string());
        // rfind from position 0 can match at the very start alone, which makes this a prefix test.
        EXPECT_EQ(verdict.rfind(c.fault, 0), 0u) << c.name << ": " << verdict;
        // An empty prefix matches any verdict, so the whole folder needs this exact comparison as
        // well.
        if (!*c.fault) {
            EXPECT_EQ(verdict, "") << c.name;
        }
    }
}

TEST(DataCheck, AFolderWhereAFileShouldBeIsMissing)
{
    TempDir dir;
    make_data(dir);
    // The file has to go first, as a directory cannot be created over it.
    fs::remove(dir.file("assets/shaders.txt"));
    fs::create_directory(dir.file("assets/shaders.txt"));
    EXPECT_EQ(data_check(dir.path().string()), "assets/shaders.txt is missing");
}

// The same damage is checked twice: a negative budget is spent from the start and lets the altered
// level pass on its size, a large one leaves time to find the change.
TEST(DataCheck, PastTheBudgetOnlySizesAreChecked)
{
    TempDir dir;
    make_data(dir);
    dir.write("assets/levels/level1.tx", bytes_of("XXXXXXXXXXXXXXXXXXXX"));
    EXPECT_EQ(data_check(dir.path().string(), -1.0), "") << "no time for checksums: the size is right";
    EXPECT_NE(data_check(dir.path().string(), 1000.0), "");
}

}  // namespace
