// The settings file: "velmora settings 1", then one "name value" line each.
#include "core/settings.h"
#include "core/engine.h"

#include "core/files.h"
#include "core/platform.h"

#include <filesystem>
#include <vector>
#include <system_error>

namespace fs = std::filesystem;


static std::string settings_file;
// The file is there but could not be read, or could not be set aside: the
// changes of this run are not written over it.
static bool unreadable = false;

std::string settings_default_path() { return user_file(SETTINGS_FILE_NAME); }

static const char* yes_no(bool value) { return value ? "yes" : "no"; }

std::string settings_text(const Settings& values)
{
    std::string text = "velmora settings " + std::to_string(SETTINGS_VERSION) + "\n";
    text += std::string("muted ") + yes_no(values.muted) + "\n";
    text += std::string("windowed ") + yes_no(values.windowed) + "\n";
    text += std::string("run_timer ") + yes_no(values.run_timer) + "\n";
    return text;
}

bool settings_parse(const std::string& text, Settings* values, bool* newer)
{
    if (newer) *newer = false;
    std::vector<std::string> lines = text_lines(text);
    if (lines.empty()) return false;
    const std::string head = "velmora settings ";
    if (lines[0].compare(0, head.size(), head) != 0) return false;
    std::string number = lines[0].substr(head.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return false;
    int version = atoi(number.c_str());
    if (version > SETTINGS_VERSION) {
        if (newer) *newer = true;
        return false;
    }
    if (version < 1) return false;
    Settings read;
    for (size_t index = 1; index < lines.size(); index++) {
        const std::string& line = lines[index];
        if (line.empty()) continue;
        size_t space = line.find(' ');
        if (space == std::string::npos) return false;
        std::string name = line.substr(0, space), value = line.substr(space + 1);
        if (value != "yes" && value != "no") return false;
        bool on = value == "yes";
        if (name == "muted") read.muted = on;
        else if (name == "windowed") read.windowed = on;
        else if (name == "run_timer") read.run_timer = on;
        else return false;
    }
    *values = read;
    return true;
}

void settings_init(const std::string& path)
{
    engine.settings = Settings{};
    settings_file = path;
    unreadable = false;
    if (path.empty()) return;
    FileRead file = file_read_bounded(path.c_str(), SETTINGS_FILE_LIMIT);
    if (file.status == FileReadStatus::missing) return;  // no file yet: the defaults
    if (file.status == FileReadStatus::unreadable) {
        // Says nothing of what it holds: left as it is, never written over.
        unreadable = true;
        warning((file_read_problem(file, "the settings file", path.c_str()) +
                 "; it is left as it is, the defaults are used, and changes are not written over it")
                    .c_str());
        return;
    }
    bool newer = false;
    Settings read;
    if (file.status == FileReadStatus::ok && settings_parse(file.bytes, &read, &newer)) {
        engine.settings = read;
        return;
    }
    std::string why = file.status == FileReadStatus::too_large
                          ? " is " + std::to_string(file.size) + " bytes, far more than a settings file holds"
                      : newer ? " is from a newer version"
                              : " is not a settings file";
    std::string aside, aside_why;
    bool set_aside = file_set_aside(path, &aside, &aside_why);
    // A file that stays where it is is not written over either.
    unreadable = !set_aside;
    std::string message = "the settings file " + path + why + "; " +
                          (set_aside ? "set aside as " + aside : "it is left as it is (" + aside_why + ")") +
                          ", and the defaults are used";
    warning(message.c_str());
}

void settings_save()
{
    if (settings_file.empty() || unreadable) return;
    std::error_code error;
    fs::path path = path_from_utf8(settings_file);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::string text = settings_text(engine.settings);
    if (!file_replace(text.data(), text.size(), settings_file.c_str(), ".new"))
        warning(("cannot write the settings file " + settings_file + "; the game goes on").c_str());
}
