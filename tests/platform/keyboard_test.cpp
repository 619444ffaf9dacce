// Letter keys on the layouts people use: movement by place, the rest by label,
// and no physical key doing the work of two actions.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// A layout as the rows of letter places on a US keyboard (q..p, a..;, z../)
// and what the layout types in each.
struct Layout {
    const char* name;
    const char* types[3];
};
const char* const PLACES[3] = {"qwertyuiop", "asdfghjkl;", "zxcvbnm,./"};
const Layout LAYOUTS[] = {
    {"QWERTY", {"qwertyuiop", "asdfghjkl;", "zxcvbnm,./"}},
    {"AZERTY", {"azertyuiop", "qsdfghjklm", "wxcvbn,;:!"}},
    {"QWERTZ", {"qwertzuiop", "asdfghjkl\xf6", "yxcvbnm,.-"}},
    {"Dvorak", {"',.pyfgcrl", "aoeuidhtns", ";qjkxbmwvz"}},
};

// Game key codes the actions listen to: moves on W A S D, restart R, mute M,
// undo Z (and U).
const std::map<std::string, uint8_t> ACTIONS = {
    {"up", 'W'}, {"left", 'A'}, {"down", 'S'}, {"right", 'D'}, {"restart", 'R'}, {"mute", 'M'}, {"undo", 'Z'},
    {"undo too", 'U'},
};

TEST(KeyboardLayouts, MovesSitUnderTheLeftHandAndEveryActionHasItsOwnKey)
{
    // What each action's key is labelled on each layout.
    const std::map<std::string, std::map<std::string, std::string>> LABELS = {
        {"QWERTY", {{"up", "w"}, {"left", "a"}, {"restart", "r"}, {"mute", "m"}, {"undo", "z"}}},
        {"AZERTY", {{"up", "z"}, {"left", "q"}, {"restart", "r"}, {"mute", "m"}, {"undo", "w"}}},
        {"QWERTZ", {{"up", "w"}, {"left", "a"}, {"restart", "r"}, {"mute", "m"}, {"undo", "z"}}},
        {"Dvorak", {{"up", ","}, {"left", "a"}, {"down", "o"}, {"right", "e"}, {"restart", "r"}, {"mute", "m"},
                    {"undo", "z"}}},
    };
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        std::map<uint8_t, std::set<std::string>> keys_of;  // game code -> the places giving it
        std::map<uint8_t, std::string> label_of;
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 10; col++) {
                char place = PLACES[row][col];
                uint8_t label = (uint8_t)layout.types[row][col];
                uint8_t code = keyboard_letter_code(place, label);
                if (!code) continue;
                keys_of[code].insert(std::string(1, place));
                label_of[code] = std::string(1, (char)label);
            }
        // The moves: exactly the four keys in the W A S D places.
        EXPECT_EQ(keys_of['W'], std::set<std::string>{"w"});
        EXPECT_EQ(keys_of['A'], std::set<std::string>{"a"});
        EXPECT_EQ(keys_of['S'], std::set<std::string>{"s"});
        EXPECT_EQ(keys_of['D'], std::set<std::string>{"d"});
        // Every action on exactly one key, none shared.
        std::set<std::string> taken;
        for (const auto& [action, code] : ACTIONS) {
            ASSERT_EQ(keys_of[code].size(), 1u) << action;
            const std::string& key = *keys_of[code].begin();
            EXPECT_TRUE(taken.insert(key).second) << action << " shares the key in the " << key << " place";
        }
        for (const auto& [action, label] : LABELS.at(layout.name))
            EXPECT_EQ(label_of[ACTIONS.at(action)], label) << action << " is labelled so";
    }
}

TEST(KeyboardLayouts, KeysOfAnotherScriptGoByPlaceAndPunctuationHasNoCode)
{
    EXPECT_EQ(keyboard_letter_code('r', 0x043A), 'R') << "Cyrillic: the key in the R place restarts";
    EXPECT_EQ(keyboard_letter_code('w', 0x0446), 'W');
    EXPECT_EQ(keyboard_letter_code('m', ','), 0) << "AZERTY's comma is not M";
    EXPECT_EQ(keyboard_letter_code(0, 's'), 0) << "an s out of any letter place";
    EXPECT_EQ(keyboard_letter_code(0, 'r'), 'R') << "a letter key in a punctuation place";
}

// What the layout under test types at a letter's place, for keyboard_key_labels.
const Layout* labelled = nullptr;
uint32_t typed_at(char place)
{
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 10; col++)
            if (PLACES[row][col] == place) return (uint8_t)labelled->types[row][col];
    return 0;
}

TEST(KeyboardLayouts, TheCardNamesTheMoveAndUndoKeysAsLabelled)
{
    const Layout NON_ASCII_W = {"W types no ASCII", {"q\xf6" "ertyuiop", "asdfghjkl;", "zxcvbnm,./"}};
    const Layout BLANK_Z = {"no character on Z", {"qwertyuiop", "asdfghjkl;", "\x01xcvbnm,./"}};
    const std::pair<const Layout*, const char*> CASES[] = {
        {&LAYOUTS[0], "WASDZ"}, {&LAYOUTS[1], "ZQSDW"}, {&LAYOUTS[2], "WASDY"}, {&LAYOUTS[3], ",AOE;"},
        {&NON_ASCII_W, "WASDZ"}, {&BLANK_Z, "WASDZ"},
    };
    for (const auto& [layout, expected] : CASES) {
        labelled = layout;
        char labels[6] = "?????";
        keyboard_key_labels(labels, typed_at);
        EXPECT_STREQ(labels, expected) << layout->name;
    }
}

}  // namespace
