// Whole-file reading and writing, and the text splitter.
#include "core/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

// Runs the file functions against real files in a TempDir that each file test makes for itself,
// then checks contents, sizes, errno values and reasons given. The later tests cover the line
// reader and the token splitter, which need no file. split() serves the splitter tests: it copies
// the tokens of a PtrList into strings the tests can compare, checks the zero fill behind each
// one, and frees what string_split allocated.
std::vector<std::string> split(const char* text, const char* delimiters)
{
    PtrList* list = string_split(text, delimiters);
    std::vector<std::string> tokens;
    for (uint32_t i = 0; i < list->count; i++) {
        const char* item = (const char*)list->items[i];
        tokens.push_back(item);
        // Each token sits alone in its zero-filled 255-byte string.
        for (size_t b = strlen(item); b < STRING_ITEM_BYTES; b++) EXPECT_EQ(item[b], 0);
        // The list does not own its tokens, so each is freed here, after the copy above and before
        // the list that leads to it goes.
        free(list->items[i]);
    }
    ptrlist_free(list);
    return tokens;
}

TEST(Files, MissingAndEmptyFilesReadAsEmpty)
{
    TempDir dir;
    std::string empty = dir.write("empty", {});
    for (const std::string& path : {dir.file("missing"), empty}) {
        // Even with nothing to read the caller gets a blob to free; only its data is null. The
        // text reader likewise returns an allocated empty string, not null.
        FileBlob* blob = file_read_blob(path.c_str());
        EXPECT_EQ(blob->size, 0) << path;
        EXPECT_EQ(blob->data, nullptr) << path;
        blob_free(blob);
        char* text = file_read_text(path.c_str());
        EXPECT_STREQ(text, "") << path;
        free(text);
    }
}

TEST(Files, AFolderThatCannotBeReadGivesNoBytes)
{
    TempDir dir;
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open does not prove that there are bytes.
    FileBlob* blob = file_read_blob(dir.path().string().c_str());
    EXPECT_EQ(blob->size, 0);
    EXPECT_EQ(blob->data, nullptr);
    blob_free(blob);
}

TEST(Files, ReadsEveryByteAndTextKeepsInnerNuls)
{
    TempDir dir;
    // The zero at index 1 would end a string comparison early, hence memcmp here and below.
    std::string path = dir.write("bytes", {'a', 0, 'b', 0xFF});
    FileBlob* blob = file_read_blob(path.c_str());
    ASSERT_EQ(blob->size, 4);
    EXPECT_EQ(memcmp(blob->data, "a\0b\xFF", 4), 0);
    blob_free(blob);
    char* text = file_read_text(path.c_str());
    // Five bytes are compared for a four-byte file: the fifth is the terminator that the text
    // reader adds.
    EXPECT_EQ(memcmp(text, "a\0b\xFF\0", 5), 0);
    free(text);
}

TEST(Files, WriteTruncatesAndReadIntoFillsTheBuffer)
{
    TempDir dir;
    // Starting with 100 bytes makes a missing truncation visible: the size would stay 100 after
    // the one-byte write.
    std::string path = dir.write("long", std::vector<uint8_t>(100, 'x'));
    file_write("y", 1, path.c_str());
    EXPECT_EQ(std::filesystem::file_size(path), 1u);

    char buffer[4] = {'-', '-', '-', '-'};
    file_read_into(buffer, path.c_str());
    // One byte is copied and no terminator follows it, so the other three dashes survive.
    EXPECT_EQ(memcmp(buffer, "y---", 4), 0);
    file_read_into(buffer, dir.file("missing").c_str());
    EXPECT_EQ(memcmp(buffer, "y---", 4), 0) << "a missing file leaves the buffer untouched";

    EXPECT_TRUE(file_remove(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(file_remove(path.c_str())) << "already gone is gone";
}

// A write or delete that did not happen says so, with the reason in errno.
TEST(Files, FailedWritesAndDeletesSayWhy)
{
    TempDir dir;
    // The inner folder keeps "full" from being removable as an empty folder.
    std::filesystem::create_directories(dir.path() / "full" / "inside");
    struct Case {
        bool ok;
        int error;
    } got[3];
    errno = 0;
    // Elements of a braced list are evaluated left to right, so errno is read right after the
    // call. All three results are stored before any check runs, because the checks could change
    // errno themselves.
    got[0] = {file_write("z", 1, dir.file("no-such-folder/file").c_str()), errno};
    got[1] = {file_write("z", 1, dir.file("full").c_str()), errno};  // a folder stands there
    got[2] = {file_remove(dir.file("full").c_str()), errno};       // a folder with files in it
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].error, ENOENT);
    EXPECT_FALSE(got[1].ok);
    EXPECT_EQ(got[1].error, EISDIR);
    EXPECT_FALSE(got[2].ok);
    // POSIX lets the removal of a folder that is not empty report either of the two codes.
    EXPECT_TRUE(got[2].error == ENOTEMPTY || got[2].error == EEXIST) << strerror(got[2].error);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "full" / "inside"));
#ifdef __linux__
    // A full disk shows only when the bytes go out.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(file_write("z", 1, "/dev/full"));
        EXPECT_EQ(errno, ENOSPC);
    }
#endif
}

// The file is replaced whole or left as it was, and no temporary file stays.
TEST(Files, ReplaceIsWholeOrNotAtAll)
{
    TempDir dir;
    std::string path = dir.write("kept", std::vector<uint8_t>(100, 'x'));
    // A marker rather than an empty string shows that a successful replace does not touch the
    // reason.
    std::string why = "untouched";
    EXPECT_TRUE(file_replace("new", 3, path.c_str(), ".tmp", &why));
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_EQ(why, "untouched");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::filesystem::create_directories(dir.path() / "full" / "inside");
    struct Case {
        std::string path;
        const char* fault;
    } cases[] = {
        {dir.file("no-such-folder/file"), "the temporary file cannot be made"},
        {dir.file("full"), "a folder with files in it stands there"},
    };
    // The two cases fail at different stages. Without the parent folder no temporary file can be
    // made; with "full" in the way one can be made beside it, so the failure has to clean it up.
    for (const Case& c : cases) {
        why.clear();
        EXPECT_FALSE(file_replace("z", 1, c.path.c_str(), ".new", &why)) << c.fault;
        EXPECT_FALSE(why.empty()) << c.fault;
        EXPECT_FALSE(std::filesystem::exists(c.path + ".new")) << c.fault;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "full" / "inside"));
}

// A bounded read tells a missing file, one that cannot be read and one too
// large apart, and only an ok read carries bytes; a file too large is refused
// before any of it is read.
TEST(Files, BoundedReadsSayWhatWentWrongWithTheSystemsReason)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder");
    std::string sparse = dir.file("sparse");
    std::filesystem::resize_file(dir.write("sparse", {}), 1ull << 30);  // 1 GB, no blocks on the disk
    // The rows are built in order, and the too_large row for "ok" relies on the three-byte file
    // written by the first row. The bound is inclusive: three bytes pass with max 3 and are
    // refused with max 2. The last field holds the expected bytes for an ok read and the expected
    // reason otherwise.
    struct Case {
        std::string path;
        size_t max;
        FileReadStatus status;
        const char* bytes_or_why;
    } cases[] = {
        {dir.write("ok", {'a', 0, 'b'}), 3, FileReadStatus::ok, "a\0b"},
        {dir.write("empty", {}), 3, FileReadStatus::ok, ""},
        {dir.file("missing"), 3, FileReadStatus::missing, ""},
        {dir.file("missing-folder/file"), 3, FileReadStatus::missing, ""},
        {dir.file("folder"), 3, FileReadStatus::unreadable, "there is a folder in its place"},
        {dir.file("ok"), 2, FileReadStatus::too_large, ""},
        {sparse, 4096, FileReadStatus::too_large, ""},
#ifdef __linux__
        // Address 0 of the process is not mapped: reading there fails as a
        // failing disk does, with EIO.
        {"/proc/self/mem", 4096, FileReadStatus::unreadable, strerror(EIO)},
        {"/dev/zero", 4096, FileReadStatus::unreadable, "it is not a plain file"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        uint64_t before = file_bytes_read();
        FileRead read = file_read_bounded(c.path.c_str(), c.max);
        EXPECT_EQ((int)read.status, (int)c.status);
        if (c.status == FileReadStatus::ok) {
            // The length comes from the read because "a\0b" holds a zero byte. The size is signed,
            // so anything not above zero becomes an empty string.
            EXPECT_EQ(read.bytes, std::string(c.bytes_or_why, read.size > 0 ? (size_t)read.size : 0));
        } else {
            EXPECT_EQ(read.bytes, "");
            EXPECT_EQ(read.why, c.bytes_or_why);
        }
        // The counter runs on across reads, so only the difference counts. For the sparse file it
        // may grow by 4097 at most, although the file has 1073741824 bytes.
        EXPECT_LE(file_bytes_read() - before, c.max + 1) << "no more than the bound is ever read";
    }
    FileRead large = file_read_bounded(sparse.c_str(), 4096);
    // The real size is reported even though the file was refused, which lets the message name it.
    EXPECT_EQ(large.size, 1ll << 30);
    EXPECT_EQ(file_read_problem(large, "the test file", sparse.c_str()),
              "the test file " + sparse + " is far too large (1073741824 bytes)");
}

TEST(Files, ABoundedReadWithoutPermissionSaysSo)
{
    // Permission bits do not stop root, so the read below would succeed and the test would fail.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file (the bad-environment test runs this as nobody)";
    TempDir dir;
    std::string path = dir.write("locked", {'x'});
    std::filesystem::permissions(path, std::filesystem::perms::none);
    FileRead read = file_read_bounded(path.c_str(), 10);
    EXPECT_EQ((int)read.status, (int)FileReadStatus::unreadable);
    EXPECT_EQ(read.why, strerror(EACCES));
    EXPECT_EQ(file_read_problem(read, "the file", path.c_str()), "the file " + path + " cannot be read (" +
                                                                     strerror(EACCES) + ")");
}

TEST(Files, TextLinesTakeEitherLineEndAndALastLineWithoutOne)
{
    using Lines = std::vector<std::string>;
    // A line feed ends a line instead of separating two: "a\nb\n" and "a\nb" both give two lines,
    // "\n" gives one empty line and an empty text gives none.
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\r\r\n", {"a\r"}},  // only the one carriage return before the line feed is the line end
        {"\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_lines(c.text), c.lines) << c.text;
}

// A file set aside never takes the name of one set aside before, and once
// every name is taken it stays where it is.
TEST(Files, SetAsideCopiesAreNeverWrittenOver)
{
    TempDir dir;
    std::string path = dir.file("progress.txt");
    for (int n = 1; n <= FILE_ASIDE_LIMIT; n++) {
        // Each round writes a different digit, so the loop further down can tell the copies apart.
        dir.write("progress.txt", {(uint8_t)('0' + n)});
        std::string aside, why;
        ASSERT_TRUE(file_set_aside(path, &aside, &why)) << why;
        // The numbering skips 1: the first copy is ".bad" and the second ".bad.2".
        EXPECT_EQ(aside, n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The copies are read only after all of them exist; a later one that overwrote an earlier one
    // would show here.
    for (int n = 1; n <= FILE_ASIDE_LIMIT; n++) {
        std::ifstream in(n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n));
        EXPECT_EQ(in.get(), '0' + n) << "copy " << n << " is the one set aside then";
    }
    dir.write("progress.txt", {'x'});
    // With every name taken the call must fail, fill in the reason and leave this marker alone.
    std::string aside = "none", why;
    EXPECT_FALSE(file_set_aside(path, &aside, &why));
    EXPECT_EQ(aside, "none");
    EXPECT_NE(why.find("set aside already"), std::string::npos) << why;
    EXPECT_TRUE(std::filesystem::exists(path)) << "left where it is";
}

TEST(Files, SplitDropsEmptyTokens)
{
    EXPECT_EQ(split(",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split("one two\tthree", " \t"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(split(",,,", ","), std::vector<std::string>{});
    EXPECT_EQ(split("", ","), std::vector<std::string>{});
    // Without delimiters nothing can split the text, so it comes back as one token.
    EXPECT_EQ(split("whole", ""), std::vector<std::string>{"whole"});
}

TEST(Files, SplitCutsALongTokenTo254Characters)
{
    // The first token is over the limit and the second exactly on it: 254 characters plus the
    // terminator fill the 255 bytes of an item. The 46 characters cut from the first are dropped
    // and do not become a token, so the count stays three.
    std::string text = std::string(300, 'x') + " " + std::string(254, 'y') + " z";
    std::vector<std::string> tokens = split(text.c_str(), " ");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], std::string(254, 'x'));
    EXPECT_EQ(tokens[1], std::string(254, 'y'));
    EXPECT_EQ(tokens[2], "z");
}

}  // namespace
