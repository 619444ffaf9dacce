// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id too: builds side by side run the same tests at once.
        std::string name = std::string("velmora-") + test->test_suite_name() + "-" + test->name() + "-" +
                           std::to_string(getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The path of a file in the folder, as the engine's narrow-string APIs take it.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string path = file(name);
        std::ofstream out(path, std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return path;
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
