// Level codes from outside, checked and played.
#include "game/front/play_code.h"

#include "game/board/level.h"
#include "game/state.h"
#include "rules/solver.h"

namespace {

const char* const CODE_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Strips the ends only: for " AB\n" first is 1 and the last kept index 2, so the length is 2 - 1 +
// 1 = 2. Text of nothing but space returns early, as first would be npos.
std::string trimmed(const std::string& text)
{
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

const char* code_fault_line(CodeFault fault)
{
    switch (fault) {
    case CodeFault::none:
        return "";
    case CodeFault::cut:
        return "The code is cut short";
    case CodeFault::too_long:
        return "The code is too long";
    case CodeFault::altered:
        return "Code altered or cut";
    case CodeFault::other_kind:
        return "Another kind of code";
    case CodeFault::other_version:
        return "Code of another version";
    case CodeFault::not_a_level:
        return "The code is no level";
    }
    return "";
}

// Runs three stages, characters, parsing, then the solver, and stops at the first failure with
// playable false and both why and line filled.
CodeCheck play_code_check(const std::string& text, const char* none_line)
{
    CodeCheck check;
    std::string code = trimmed(text);
    // Space inside the text is not in the set either, so "AB CD" ends here with none_line and
    // never reaches the parser.
    if (code.empty() || code.find_first_not_of(CODE_CHARACTERS) != std::string::npos) {
        check.why = code.empty() ? "there is no code" : "it is not a level code";
        check.line = none_line;
        return check;
    }
    CodeFault fault = CodeFault::none;
    if (!level_code_parse(code, check.level, check.why, &fault)) {
        // The shared wording fits codes of either kind; here a level was wanted, so the other kind
        // can be named.
        check.line = fault == CodeFault::other_kind ? "That is a replay code" : code_fault_line(fault);
        return check;
    }
    SolveResult solved = solve(level_text_board(check.level), PLAY_CODE_BUDGET);
    if (!solved.solvable) {
        check.why = solved.out_of_budget ? "the level is too hard to prove" : "the level cannot be won";
        check.line = solved.out_of_budget ? "Too hard to prove" : "Level cannot be won";
        return check;
    }
    check.playable = true;
    check.par = (uint16_t)solved.moves.size();
    return check;
}

// Does not test check.playable, so the caller must: a failed check still carries par 0.
void play_code_begin(const CodeCheck& check)
{
    game.level = 1;
    level_use_own(check.level, check.par);
}
