// The headless key script: lines of a frame, a verb and its arguments.
#include "platform/headless/headless.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

// Turns script text into events appended to a HeadlessScript. The text parser cuts at newlines and
// hands each line to the line parser, which splits it into words and then either appends one event
// or gives the reason it cannot. Events keep the order of the text. A '#' starts a comment only
// where a word would begin, so "a#b" stays one word.
static std::vector<std::string> words(const char* line)
{
    std::vector<std::string> out;
    const char* p = line;
    while (*p && *p != '#') {
        while (*p && isspace((unsigned char)*p)) p++;
        if (!*p || *p == '#') break;
        const char* start = p;
        while (*p && !isspace((unsigned char)*p)) p++;
        out.emplace_back(start, p);
    }
    return out;
}

bool headless_script_line(HeadlessScript& script, const char* line, std::string* error)
{
    std::vector<std::string> w = words(line ? line : "");
    // A blank or comment-only line succeeds and adds no event.
    if (w.empty()) return true;
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (w[0] == "until") {
        if (w.size() < 2) return fail("until names a state: rest, or a note such as \"level 2\"");
        // Rejoined with single spaces because the run compares the whole state with a note: "until
        // level   2" waits for "level 2".
        std::string state = w[1];
        for (size_t i = 2; i < w.size(); i++) state += " " + w[i];
        script.events.push_back(ScriptEvent{0, ScriptVerb::Until, 0, state, ScriptWhen::Until});
        return true;
    }
    bool after = w[0][0] == '+';
    const char* number = w[0].c_str() + (after ? 1 : 0);
    char* end = nullptr;
    unsigned long long frame = strtoull(number, &end, 10);
    // strtoull would take a sign itself, so the digit test turns away "-5", "++5" and a lone "+";
    // the end test turns away "12x".
    if (*end != '\0' || !isdigit((unsigned char)number[0]))
        return fail("a line starts with a frame number, +frames or until, not \"" + w[0] + "\"");
    if (w.size() < 2) return fail("a verb follows the frame number");

    ScriptEvent event{frame, ScriptVerb::Key, 0, {}, after ? ScriptWhen::After : ScriptWhen::At};
    const std::string& verb = w[1];
    size_t arguments = w.size() - 2;
    if (verb == "key" || verb == "down" || verb == "up") {
        if (arguments != 1) return fail(verb + " takes one key name");
        int code = headless_key_code(w[2].c_str());
        if (code < 0) return fail("unknown key \"" + w[2] + "\"");
        event.verb = verb == "key" ? ScriptVerb::Key : verb == "down" ? ScriptVerb::Down : ScriptVerb::Up;
        event.code = (uint32_t)code;
    } else if (verb == "close") {
        if (arguments != 0) return fail("close takes nothing");
        event.verb = ScriptVerb::Close;
    } else if (verb == "capture") {
        if (arguments != 1) return fail("capture takes one file name");
        event.verb = ScriptVerb::Capture;
        event.path = w[2];
    } else if (verb == "text") {
        if (arguments == 0) return fail("text takes the words to type");
        event.verb = ScriptVerb::Text;
        // Runs of spaces between the typed words shrink to one.
        event.path = w[2];
        for (size_t i = 3; i < w.size(); i++) event.path += " " + w[i];
    } else if (verb == "tap") {
        if (arguments != 2) return fail("tap takes a display pixel: x y");
        char* x_end = nullptr;
        char* y_end = nullptr;
        long x = strtol(w[2].c_str(), &x_end, 10), y = strtol(w[3].c_str(), &y_end, 10);
        // strtol clamps a number too big for a long, so the 65535 limit catches that as well.
        if (*x_end || *y_end || x < 0 || y < 0 || x > 65535 || y > 65535)
            return fail("tap takes two whole numbers of pixels, not \"" + w[2] + " " + w[3] + "\"");
        event.verb = ScriptVerb::Tap;
        // A tap carries x in the field that holds the key code for key verbs.
        event.code = (uint32_t)x;
        event.y = (uint32_t)y;
    } else {
        return fail("unknown verb \"" + verb + "\"");
    }
    script.events.push_back(event);
    return true;
}

// Stops at the first bad line; events from the lines before it stay in the script.
bool headless_script_parse(HeadlessScript& script, const char* text, std::string* error)
{
    const char* p = text ? text : "";
    for (int number = 1; *p; number++) {
        const char* end = strchr(p, '\n');
        std::string line = end ? std::string(p, end) : std::string(p);
        std::string why;
        if (!headless_script_line(script, line.c_str(), &why)) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (!end) break;
        p = end + 1;
    }
    return true;
}
