// The settings file: "velmora settings 1", then one "name value" line each.
#include "core/settings.h"

#include "core/files.h"
#include "core/platform.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

Settings settings;

static std::string settings_file;

std::string settings_default_path() { return user_file(SETTINGS_FILE_NAME); }

static const char* yes_no(bool value) { return value ? "yes" : "no"; }

std::string settings_text(const Settings& values)
{
    std::string text = "velmora settings " + std::to_string(SETTINGS_VERSION) + "\n";
    text += std::string("muted ") + yes_no(values.muted) + "\n";
    text += std::string("windowed ") + yes_no(values.windowed) + "\n";
    return text;
}

bool settings_parse(const std::string& text, Settings* values, bool* newer)
{
    if (newer) *newer = false;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string head = "velmora settings ";
    if (line.compare(0, head.size(), head) != 0) return false;
    std::string number = line.substr(head.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return false;
    int version = atoi(number.c_str());
    if (version > SETTINGS_VERSION) {
        if (newer) *newer = true;
        return false;
    }
    if (version < 1) return false;
    Settings read;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        size_t space = line.find(' ');
        if (space == std::string::npos) return false;
        std::string name = line.substr(0, space), value = line.substr(space + 1);
        if (value != "yes" && value != "no") return false;
        bool on = value == "yes";
        if (name == "muted") read.muted = on;
        else if (name == "windowed") read.windowed = on;
        else return false;
    }
    *values = read;
    return true;
}

void settings_init(const std::string& path)
{
    settings = Settings{};
    settings_file = path;
    if (path.empty()) return;
    std::ifstream in(path_from_utf8(path), std::ios::binary);
    if (!in) return;  // no file yet: the defaults
    std::stringstream content;
    content << in.rdbuf();
    in.close();
    bool newer = false;
    Settings read;
    // A settings file is a few dozen bytes; anything far larger is not one.
    if (content.str().size() < 4096 && settings_parse(content.str(), &read, &newer)) {
        settings = read;
        return;
    }
    std::string aside = path + ".bad";
    std::error_code error;
    fs::rename(path_from_utf8(path), path_from_utf8(aside), error);
    std::string message = "the settings file " + path + (newer ? " is from a newer version" : " is not readable") +
                          "; " + (error ? "it is left as it is" : "set aside as " + aside) +
                          ", and the defaults are used";
    warning(message.c_str());
}

void settings_save()
{
    if (settings_file.empty()) return;
    std::error_code error;
    fs::path path = path_from_utf8(settings_file);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::string text = settings_text(settings);
    if (!file_replace(text.data(), text.size(), settings_file.c_str(), ".new"))
        warning(("cannot write the settings file " + settings_file + "; the game goes on").c_str());
}
