// Whole-file reading and writing, and the text splitter.
#include "core/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::vector<std::string> split(const char* text, const char* delimiters)
{
    PtrList* list = string_split(text, delimiters);
    std::vector<std::string> tokens;
    for (uint32_t i = 0; i < list->count; i++) {
        const char* item = (const char*)list->items[i];
        tokens.push_back(item);
        // Each token sits alone in its zero-filled 255-byte string.
        for (size_t b = strlen(item); b < STRING_ITEM_BYTES; b++) EXPECT_EQ(item[b], 0);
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
    FileBlob* blob = file_read_blob(dir.path().string().c_str());
    EXPECT_EQ(blob->size, 0);
    EXPECT_EQ(blob->data, nullptr);
    blob_free(blob);
}

TEST(Files, ReadsEveryByteAndTextKeepsInnerNuls)
{
    TempDir dir;
    std::string path = dir.write("bytes", {'a', 0, 'b', 0xFF});
    FileBlob* blob = file_read_blob(path.c_str());
    ASSERT_EQ(blob->size, 4);
    EXPECT_EQ(memcmp(blob->data, "a\0b\xFF", 4), 0);
    blob_free(blob);
    char* text = file_read_text(path.c_str());
    EXPECT_EQ(memcmp(text, "a\0b\xFF\0", 5), 0);
    free(text);
}

TEST(Files, WriteTruncatesAndReadIntoFillsTheBuffer)
{
    TempDir dir;
    std::string path = dir.write("long", std::vector<uint8_t>(100, 'x'));
    file_write("y", 1, path.c_str());
    EXPECT_EQ(std::filesystem::file_size(path), 1u);

    char buffer[4] = {'-', '-', '-', '-'};
    file_read_into(buffer, path.c_str());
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
    std::filesystem::create_directories(dir.path() / "full" / "inside");
    struct Case {
        bool ok;
        int error;
    } got[3];
    errno = 0;
    got[0] = {file_write("z", 1, dir.file("no-such-folder/file").c_str()), errno};
    got[1] = {file_write("z", 1, dir.file("full").c_str()), errno};  // a folder stands there
    got[2] = {file_remove(dir.file("full").c_str()), errno};       // a folder with files in it
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].error, ENOENT);
    EXPECT_FALSE(got[1].ok);
    EXPECT_EQ(got[1].error, EISDIR);
    EXPECT_FALSE(got[2].ok);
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
    for (const Case& c : cases) {
        why.clear();
        EXPECT_FALSE(file_replace("z", 1, c.path.c_str(), ".new", &why)) << c.fault;
        EXPECT_FALSE(why.empty()) << c.fault;
        EXPECT_FALSE(std::filesystem::exists(c.path + ".new")) << c.fault;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "full" / "inside"));
}

TEST(Files, SplitDropsEmptyTokens)
{
    EXPECT_EQ(split(",a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split("one two\tthree", " \t"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(split(",,,", ","), std::vector<std::string>{});
    EXPECT_EQ(split("", ","), std::vector<std::string>{});
    EXPECT_EQ(split("whole", ""), std::vector<std::string>{"whole"});
}

TEST(Files, SplitCutsALongTokenTo254Characters)
{
    std::string text = std::string(300, 'x') + " " + std::string(254, 'y') + " z";
    std::vector<std::string> tokens = split(text.c_str(), " ");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], std::string(254, 'x'));
    EXPECT_EQ(tokens[1], std::string(254, 'y'));
    EXPECT_EQ(tokens[2], "z");
}

}  // namespace
