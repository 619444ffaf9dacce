// Fuzzes the codes players pass around: any text, as a player would paste it,
// and any bytes sealed as a code, are taken or refused as a replay code and as
// a level code. A refusal names its fault; a text longer than any code of its
// kind is refused; what is taken writes back to a code that gives the very
// same replay or level, and a level taken is a board the rules can move.
#include "rules/code.h"
#include "rules/level_text.h"
#include "rules/step.h"

#include <cstdlib>

static void take_replay(const std::string& code)
{
    Replay replay;
    std::string why;
    CodeFault fault = CodeFault::too_long;
    bool taken = replay_parse(code, replay, why, &fault);
    if (taken != (fault == CodeFault::none) || (!taken && why.empty())) abort();
    if (!taken) return;
    if (code.size() > REPLAY_CODE_MAX_CHARS || replay.moves.size() > CODE_MAX_MOVES) abort();
    if (replay.moves.find_first_not_of("LRUD") != std::string::npos) abort();
    Replay back;
    if (!replay_parse(replay_code(replay), back, why) || back.level != replay.level ||
        back.moves != replay.moves)
        abort();
}

static void take_level(const std::string& code)
{
    LevelText level;
    std::string why;
    CodeFault fault = CodeFault::too_long;
    bool taken = level_code_parse(code, level, why, &fault);
    if (taken != (fault == CodeFault::none) || (!taken && why.empty())) abort();
    if (!taken) return;
    if (code.size() > LEVEL_CODE_MAX_CHARS || level.name.size() > LEVEL_NAME_MAX ||
        level.grid.size() != BOARD_SIZE)
        abort();
    LevelText back;
    if (!level_code_parse(level_code(level), back, why) || back.name != level.name || back.grid != level.grid)
        abort();
    Board board = level_text_board(level);
    for (Command command : {CMD_LEFT, CMD_RIGHT, CMD_UP, CMD_DOWN}) {
        StepResult step = board_step(board, command);
        if (step.outcome == Outcome::Rest) board = step.board;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text((const char*)data, size);
    take_replay(text);
    take_level(text);
    take_replay(code_sealed(CODE_KIND_REPLAY, data, size));
    take_level(code_sealed(CODE_KIND_LEVEL, data, size));
    return 0;
}
