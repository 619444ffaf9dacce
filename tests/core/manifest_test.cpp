// The data manifest: the checksum against known values, the text written and
// read back, and every malformed manifest refused with its line.
#include "core/manifest.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Follows a data manifest from checksum to text and back: fnv1a64 hashes bytes, manifest_measure
// gives the size and hash of a file, manifest_format writes the entries and manifest_parse reads
// them. The checksum is compared with known values first, since the file measurement is then
// checked against fnv1a64 itself. The remaining tests cover the line ends accepted and the paths
// and lines refused.
TEST(Manifest, ChecksumIsFnv1a64OverTheBytesInPieces)
{
    EXPECT_EQ(fnv1a64("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar", 6), 0x85944171f73967e8ull);
    // The third argument carries the hash so far, so hashing "foo" and then "bar" equals hashing
    // "foobar" at once.
    EXPECT_EQ(fnv1a64("bar", 3, fnv1a64("foo", 3)), fnv1a64("foobar", 6));

    // A file larger than the reader's piece, measured whole.
    TempDir dir;
    std::vector<uint8_t> bytes(200000);
    // The cast keeps the low byte: index 37 gives 259, stored as 3.
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)(i * 7);
    uint64_t size = 0, checksum = 0;
    ASSERT_TRUE(manifest_measure(dir.write("big", bytes), &size, &checksum));
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(checksum, fnv1a64(bytes.data(), bytes.size()));
    EXPECT_FALSE(manifest_measure(dir.file("missing"), &size, &checksum));
}

TEST(Manifest, WrittenSortedAndReadBack)
{
    std::string error;
    // The entries go in out of order and come out sorted by path; 0xff is padded to sixteen
    // digits.
    std::string text = manifest_format({{"assets/img/b.px", 12, 0xffull}, {"assets/a.fnt", 0, 0x0123456789abcdefull}}, &error);
    EXPECT_EQ(text, "velmora-data 1\n"
                    "assets/a.fnt 0 0123456789abcdef\n"
                    "assets/img/b.px 12 00000000000000ff\n")
        << error;
    std::vector<ManifestEntry> entries;
    ASSERT_TRUE(manifest_parse(text, &entries, &error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].path, "assets/img/b.px");
    EXPECT_EQ(entries[1].size, 12u);
    EXPECT_EQ(entries[0].checksum, 0x0123456789abcdefull);

    // Each path breaks one rule: outside assets/, a leading slash, a step upwards, a space, which
    // separates the fields, a backslash, or no file name. A refusal returns an empty text.
    for (const char* path : {"img/b.px", "/assets/b", "assets/../b", "assets/a b", "assets\\b", "assets/"}) {
        EXPECT_EQ(manifest_format({{path, 1, 1}}, &error), "") << path << " was written";
    }
    EXPECT_EQ(manifest_format({{"assets/a", 1, 1}, {"assets/a", 1, 1}}, &error), "");
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(Manifest, ReadsWindowsLineEndsAndALastLineWithoutOne)
{
    for (const char* text : {"velmora-data 1\r\nassets/a 1 0000000000000001\r\nassets/b 2 0000000000000002\r\n",
                             "velmora-data 1\nassets/a 1 0000000000000001\nassets/b 2 0000000000000002"}) {
        std::vector<ManifestEntry> entries;
        std::string error;
        ASSERT_TRUE(manifest_parse(text, &entries, &error)) << text << ": " << error;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1].path, "assets/b");
        EXPECT_EQ(entries[1].checksum, 2u);
    }
}

TEST(Manifest, RefusesAnythingButAWholeManifestSayingWhere)
{
    const std::string head = "velmora-data 1\n";
    const std::string good = "assets/a 1 0000000000000001\n";
    struct Case {
        std::string text;
        const char* where;
    } cases[] = {
        {"", "line 1"},
        {"velmora-data 2\n" + good, "line 1"},
        {head, "line 1: lists no file"},
        {head + "assets/a 1 00000000000000", "line 2"},  // cut short in its last line
        {head + good + "assets/b 1\n", "line 3"},
        {head + good + "assets/b 1 2 3\n", "line 3"},
        {head + good + "assets/b x 0000000000000001\n", "line 3"},
        {head + good + "assets/b 1 000000000000000G\n", "line 3"},
        {head + good + "assets/b 1 0000000000000001\r\r\n", "line 3"},
        {head + good + "assets/b 1 00000000000000001\n", "line 3"},
        {head + good + "../b 1 0000000000000001\n", "line 3"},
        {head + good + good, "line 3"},  // twice
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<ManifestEntry> entries;
        EXPECT_FALSE(manifest_parse(c.text, &entries, &error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the place.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << "\ngave: " << error;
    }
}

}  // namespace
