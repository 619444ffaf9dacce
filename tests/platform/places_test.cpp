// The headless program started as a person starts it: from any folder, beside
// an install moved to another prefix, with the environment naming good, bad or
// no data, and with state folders that can or cannot be made. Real files and
// folders throughout; the program is the built one, or a copy of it.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;   // the exit code, -1 if it did not exit
    std::string log;   // standard output: the event log
    std::vector<std::string> errors;  // standard error, a line each
};

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Runs exe from the folder, playing level 1 briefly, with only the environment
// given of the variables that say where things are (NAME=VALUE, or NAME alone
// to leave it unset). HOME is a folder of the test's own unless given, so no
// run ever writes to the real user's folder.
Outcome run(const fs::path& exe, const fs::path& from, const std::vector<std::string>& env, const fs::path& out)
{
    std::string unset = " -u VELMORA_DATA_DIR -u VELMORA_STATE_DIR -u XDG_STATE_HOME";
    bool own_home = std::any_of(env.begin(), env.end(), [](const std::string& e) { return e.rfind("HOME", 0) == 0; });
    std::string set = own_home ? "" : " " + quoted("HOME=" + (out / "home").string());
    for (const std::string& setting : env) {
        if (setting.find('=') == std::string::npos) {
            unset += " -u " + setting;
        } else {
            set += " " + quoted(setting);
        }
    }
    std::string command = "cd " + quoted(from.string()) + " && env" + unset + set + " " + quoted(exe.string()) +
                          " --level 1 -e 'until level 1' -e '+2 key escape' >" + quoted((out / "log").string()) +
                          " 2>" + quoted((out / "err").string());
    int status = std::system(command.c_str());
    Outcome result;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.log = read_text(out / "log");
    std::string errors = read_text(out / "err");
    for (size_t start = 0; start < errors.size();) {
        size_t end = errors.find('\n', start);
        if (end == std::string::npos) end = errors.size();
        result.errors.push_back(errors.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

bool played(const Outcome& run) { return run.status == 0 && run.log.find(" level 1\n") != std::string::npos; }
bool noted(const Outcome& run, const std::string& note) { return run.log.find(" " + note + "\n") != std::string::npos; }

std::string shown(const Outcome& run)
{
    std::string text = "status " + std::to_string(run.status) + "\nstderr:\n";
    for (const std::string& line : run.errors) text += line + "\n";
    return text + "log:\n" + run.log;
}

// A copy of the program in prefix/bin, with (or without) a read-only copy of
// the built data in prefix/share/velmora, as an install moved to another prefix.
fs::path install_copy(const fs::path& prefix, bool with_data)
{
    fs::create_directories(prefix / "bin");
    fs::copy_file(VELMORA_HEADLESS_CLI, prefix / "bin" / "velmora-headless");
    if (with_data) {
        fs::path data = prefix / "share" / "velmora";
        fs::create_directories(data);
        fs::copy(VELMORA_BUILT_ASSETS, data / "assets", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(data))
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }
    return prefix / "bin" / "velmora-headless";
}

// A folder whose assets/ looks like the game's at a glance but cannot be played.
fs::path make_decoy(const fs::path& dir)
{
    for (const char* part : {"fonts", "levels", "shaders", "img"}) fs::create_directories(dir / "assets" / part);
    fs::copy_file(fs::path(VELMORA_BUILT_ASSETS) / "manifest.txt", dir / "assets" / "manifest.txt");
    for (const char* file : {"fonts/normal.fnt", "fonts/normal.px", "levels/level1.tx", "img/frame.px"})
        std::ofstream(dir / "assets" / file) << "not the game";
    return dir;
}

TEST(Places, TheDataIsFoundByWhatItHoldsWhereverTheProgramStarts)
{
    TempDir temp;
    fs::path t = temp.path();
    fs::path decoy = make_decoy(t / "decoy");
    fs::create_directories(t / "partial" / "assets" / "fonts");
    fs::copy_file(fs::path(VELMORA_BUILT_ASSETS) / "manifest.txt", t / "partial" / "assets" / "manifest.txt");
    for (const char* file : {"normal.fnt", "normal.px"})
        fs::copy_file(fs::path(VELMORA_BUILT_ASSETS) / "fonts" / file, t / "partial" / "assets" / "fonts" / file);
    fs::path moved = install_copy(t / "moved", true);
    fs::path built = VELMORA_HEADLESS_CLI;

    // What a run should do: play, saying nothing; play, with one line that
    // holds the text; or stop, with one line that holds it.
    enum Expect { PLAYS, PLAYS_SAYING, STOPS_SAYING };
    struct Case {
        const char* name;
        fs::path exe, from;
        std::vector<std::string> env;
        Expect expect;
        const char* said;
    } cases[] = {
        {"from the repository root", built, VELMORA_SOURCE_DIR, {}, PLAYS, ""},
        {"from /", built, "/", {}, PLAYS, ""},
        {"from a decoy assets/", built, decoy, {}, PLAYS, ""},
        {"an empty VELMORA_DATA_DIR", built, decoy, {"VELMORA_DATA_DIR="}, PLAYS, ""},
        {"a garbage VELMORA_DATA_DIR", built, decoy, {"VELMORA_DATA_DIR=\x01::no place"}, PLAYS_SAYING,
         "(no such folder)"},
        {"VELMORA_DATA_DIR at a file", built, decoy, {"VELMORA_DATA_DIR=" + (decoy / "assets/manifest.txt").string()},
         PLAYS_SAYING, "(not a folder)"},
        {"VELMORA_DATA_DIR at a partial folder", built, decoy, {"VELMORA_DATA_DIR=" + (t / "partial").string()},
         PLAYS_SAYING, "(assets/levels/level1.tx is missing)"},
        // Named outright, the decoy is taken, and what it lacks stops the game.
        {"VELMORA_DATA_DIR at the decoy", built, "/", {"VELMORA_DATA_DIR=" + decoy.string()}, STOPS_SAYING,
         "is not whole"},
        {"an install moved to another prefix, read-only", moved, decoy, {}, PLAYS, ""},
        {"a relative VELMORA_DATA_DIR", moved, t, {"VELMORA_DATA_DIR=moved/share/velmora"}, PLAYS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path out = t / "out";
        fs::create_directories(out);
        Outcome result = run(c.exe, c.from, c.env, out);
        if (c.expect == STOPS_SAYING) {
            EXPECT_EQ(result.status, 1) << shown(result);
        } else {
            EXPECT_TRUE(played(result)) << shown(result);
        }
        if (c.expect == PLAYS) {
            EXPECT_TRUE(result.errors.empty()) << shown(result);
            continue;
        }
        ASSERT_EQ(result.errors.size(), 1u) << shown(result);
        EXPECT_NE(result.errors[0].find(c.said), std::string::npos) << result.errors[0];
        if (c.expect == PLAYS_SAYING) {
            EXPECT_NE(result.errors[0].find("VELMORA_DATA_DIR"), std::string::npos) << result.errors[0];
        }
    }
}

TEST(Places, WithNoDataAnywhereOneMessageListsEveryPlaceInOrder)
{
    if (fs::exists(fs::path(VELMORA_CONFIGURED_DATA_DIR) / "assets" / "manifest.txt"))
        GTEST_SKIP() << "the game is installed in " << VELMORA_CONFIGURED_DATA_DIR;
    TempDir temp;
    fs::path t = temp.path();
    fs::path lonely = install_copy(t / "lonely", false);
    fs::path decoy = make_decoy(t / "decoy");
    fs::path out = t / "out";
    fs::create_directories(out);
    Outcome result = run(lonely, decoy, {"VELMORA_DATA_DIR=" + (t / "nowhere").string()}, out);
    EXPECT_EQ(result.status, 1) << shown(result);
    ASSERT_EQ(result.errors.size(), 1u) << shown(result);
    const std::string& message = result.errors[0];
    std::vector<std::string> places = {(t / "nowhere").string() + " (no such folder)",
                                       (t / "lonely" / "bin").string() + " (no assets/manifest.txt)",
                                       (t / "lonely" / "share" / "velmora").string() + " (no such folder)",
                                       VELMORA_CONFIGURED_DATA_DIR};
    size_t at = 0;
    for (const std::string& place : places) {
        size_t found = message.find(place, at);
        EXPECT_NE(found, std::string::npos) << "no " << place << " after the places before it in\n" << message;
        if (found != std::string::npos) at = found + place.size();
    }
    EXPECT_EQ(message.find(decoy.string() + " "), std::string::npos) << "the working directory is no place to look";
    EXPECT_EQ(result.log.find("start 1"), std::string::npos) << "no lifetime began";
}

TEST(Places, WhatTheGameWritesGoesToTheUsersStateFolderOrIsSaidOnce)
{
    TempDir temp;
    fs::path t = temp.path();
    std::ofstream(t / "file") << "in the way";
    fs::create_directories(t / "taken" / "state.dat" / "inside");
    const std::string home = (t / "home").string();
    struct Case {
        const char* name;
        std::vector<std::string> env;
        fs::path folder;      // where the state folder is made, if it can be
        const char* said;     // in the one line it gives, when it cannot keep state
    } cases[] = {
        {"VELMORA_STATE_DIR, relative, made with its parents", {"VELMORA_STATE_DIR=a/b", "HOME=" + home}, t / "a/b", nullptr},
        {"the default under HOME", {"HOME=" + home}, t / "home/.local/state/velmora", nullptr},
        {"XDG_STATE_HOME", {"HOME=" + home, "XDG_STATE_HOME=" + (t / "xdg").string()}, t / "xdg/velmora", nullptr},
        {"a relative XDG_STATE_HOME is ignored", {"HOME=" + home, "XDG_STATE_HOME=xdg"}, t / "home/.local/state/velmora",
         nullptr},
        {"a file where the folder should be", {"VELMORA_STATE_DIR=" + (t / "file/state").string()}, "",
         "Not a directory"},
        {"an unwritable HOME", {"HOME=" + (t / "file").string()}, "", "Not a directory"},
        {"no HOME at all", {"HOME"}, "", "no state folder"},
        {"state.dat that cannot be replaced", {"VELMORA_STATE_DIR=" + (t / "taken").string()}, "",
         "state.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path out = t / "out";
        fs::create_directories(out);
        Outcome result = run(VELMORA_HEADLESS_CLI, t, c.env, out);
        EXPECT_TRUE(played(result)) << shown(result);
        if (c.said) {
            EXPECT_FALSE(noted(result, "progress write 1")) << "a write that did not happen is never noted\n"
                                                            << shown(result);
            ASSERT_EQ(result.errors.size(), 1u) << shown(result);
            EXPECT_NE(result.errors[0].find(c.said), std::string::npos) << result.errors[0];
        } else {
            EXPECT_TRUE(noted(result, "progress write 1")) << shown(result);
            EXPECT_TRUE(result.errors.empty()) << shown(result);
            EXPECT_TRUE(fs::is_directory(c.folder)) << c.folder;
            EXPECT_FALSE(fs::exists(c.folder / "state.dat")) << "deleted when the game ends";
        }
    }
}

}  // namespace
