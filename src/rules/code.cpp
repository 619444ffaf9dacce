// Replay codes.
#include "rules/code.h"
#include "rules/tile_table.h"

#include <array>
#include <vector>

namespace {

// Turns replays and levels into short text codes and back. Writing gathers bytes, kind first and
// version second, then seal appends the checksum and base64url makes the text. Reading tests the
// length against the contents, then unseal undoes those steps or refuses the text with a sentence
// and a CodeFault, so moves, names and cells are taken only from bytes whose checksum, kind and
// version match. A level passes through the level text format both ways, which leaves the rules
// for its grid and halves to level_text_parse.
constexpr uint8_t KIND_REPLAY = CODE_KIND_REPLAY;
constexpr uint8_t KIND_LEVEL = CODE_KIND_LEVEL;
// A cell of a level code, in four bits: floor, the two halves, then the tile
// table's numbers in its order (so a code made before a row was added still
// reads the same).
constexpr auto CELLS = [] {
    // A character's index is its value in the code: the floor is 0, R is 1, L is 2 and the first
    // tile number 3. A row put anywhere but at the end of TILE_NUMBERS would shift the values
    // after it.
    std::array<char, 3 + TILE_NUMBER_COUNT> cells{'.', 'R', 'L'};
    for (size_t i = 0; i < TILE_NUMBER_COUNT; i++) cells[3 + i] = TILE_NUMBERS[i].legend;
    return cells;
}();
static_assert(CELLS.size() <= 16, "a level code holds a cell in four bits: at most 13 tile numbers");
const char* const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// FNV-1a folded to 16 bits: enough to catch a character typed wrong.
uint16_t checksum(const std::vector<uint8_t>& bytes, size_t count)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < count; i++) h = (h ^ bytes[i]) * 16777619u;
    return (uint16_t)(h ^ (h >> 16));
}

std::string base64url(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = (uint32_t)bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= (uint32_t)bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        // A last group of one byte gives two characters and one of two bytes gives three, with no
        // padding: five bytes make 4 + 3 = 7 characters, as code_chars counts them.
        size_t chars = bytes.size() - i >= 3 ? 4 : bytes.size() - i + 1;
        for (size_t c = 0; c < chars; c++) text += ALPHABET[(n >> (18 - 6 * c)) & 63];
    }
    return text;
}

bool from_base64url(const std::string& text, std::vector<uint8_t>& bytes)
{
    // One character beyond a multiple of four carries six bits, less than a byte, so base64url
    // makes no text of that length.
    if (text.size() % 4 == 1) return false;
    bytes.clear();
    uint32_t n = 0;
    int bits = 0;
    for (char c : text) {
        const char* at = nullptr;
        for (const char* a = ALPHABET; *a; a++)
            if (*a == c) at = a;
        if (!at) return false;
        // n is not cleared between bytes: old bits run off its top and the cast below keeps the
        // eight wanted. The two or four bits that may be left at the end are dropped.
        n = n << 6 | (uint32_t)(at - ALPHABET);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back((uint8_t)(n >> bits));
        }
    }
    return true;
}

// A move's index is its two bits in a code: L 0, R 1, U 2, D 3.
const char MOVES[] = "LRUD";

// The sum covers all that bytes holds so far, so this is the last step before base64url. The low
// byte goes first, the order in which unseal joins them.
void seal(std::vector<uint8_t>& bytes)
{
    uint16_t sum = checksum(bytes, bytes.size());
    bytes.push_back((uint8_t)sum);
    bytes.push_back((uint8_t)(sum >> 8));
}

void set_fault(CodeFault* fault, CodeFault value)
{
    if (fault) *fault = value;
}

// The bytes of a code of this game's form, its checksum right; false with why.
bool unseal(const std::string& code, uint8_t kind, const char* what, size_t max_chars, std::vector<uint8_t>& bytes,
            std::string& why, CodeFault* fault)
{
    if (code.size() > max_chars) {
        why = kind == KIND_REPLAY ? "it is longer than any replay code" : "it is longer than any level code";
        set_fault(fault, CodeFault::too_long);
        return false;
    }
    if (!from_base64url(code, bytes) || bytes.size() < 5) {
        why = std::string("it is cut short or not ") + what;
        set_fault(fault, CodeFault::cut);
        return false;
    }
    // The checksum is compared before kind and version are looked at, so a mistyped first
    // character is reported as altered and not as another kind of code.
    uint16_t sum = (uint16_t)(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8);
    if (sum != checksum(bytes, bytes.size() - 2)) {
        why = "its checksum is wrong: a character is changed or missing";
        set_fault(fault, CodeFault::altered);
        return false;
    }
    if (bytes[0] != kind) {
        why = std::string("it is not ") + what;
        set_fault(fault, CodeFault::other_kind);
        return false;
    }
    if (bytes[1] != CODE_VERSION) {
        // The major version is in the high four bits and the minor in the low four: 0x12 reads as
        // 1.2.
        why = "it is of version " + std::to_string(bytes[1] >> 4) + "." + std::to_string(bytes[1] & 15) +
              ", this game is " + std::to_string(CODE_VERSION >> 4) + "." + std::to_string(CODE_VERSION & 15);
        set_fault(fault, CodeFault::other_version);
        return false;
    }
    // Kind and version stay in front, so the contents start at index 2 for both parsers.
    bytes.resize(bytes.size() - 2);
    set_fault(fault, CodeFault::none);
    return true;
}

}  // namespace

// Only the kind and the checksum are added: the version that unseal looks for at index 1 has to be
// the first byte of data.
std::string code_sealed(CodeKind kind, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes = {(uint8_t)kind};
    bytes.insert(bytes.end(), data, data + size);
    seal(bytes);
    return base64url(bytes);
}

std::string replay_code(const Replay& replay, uint8_t version)
{
    std::vector<uint8_t> bytes = {KIND_REPLAY, version, replay.level, (uint8_t)replay.moves.size(),
                                  (uint8_t)(replay.moves.size() >> 8)};
    for (size_t i = 0; i < replay.moves.size(); i += 4) {
        uint8_t packed = 0;
        for (size_t j = 0; j < 4 && i + j < replay.moves.size(); j++) {
            const char* at = nullptr;
            for (const char* m = MOVES; *m; m++)
                if (*m == replay.moves[i + j]) at = m;
            // The first move of four takes the lowest bits: LRUD packs to 0 + 4 + 32 + 192 = 228.
            // A short last group leaves its upper bits zero, which read as L, so the reader needs
            // the count to know where to stop.
            packed |= (uint8_t)((at ? at - MOVES : 0) << (2 * j));
        }
        bytes.push_back(packed);
    }
    seal(bytes);
    return base64url(bytes);
}

bool replay_parse(const std::string& code, Replay& replay, std::string& why, CodeFault* fault)
{
    replay = Replay{};
    std::vector<uint8_t> bytes;
    // A replay says how many moves it holds: a code of another length is cut
    // (or longer), whatever its last bytes say.
    bool whole = code.size() <= REPLAY_CODE_MAX_CHARS && from_base64url(code, bytes) && bytes.size() >= 7 &&
                 bytes.size() == 7 + ((bytes[3] | (size_t)bytes[4] << 8) + 3) / 4;
    // Judged before unseal so that a shortened code is called cut, where the checksum alone would
    // call it altered. Ten moves take 7 + 3 = 10 bytes. A text whose first byte names another kind
    // goes on to unseal, which tells the player so.
    if (code.size() <= REPLAY_CODE_MAX_CHARS && !whole && (bytes.size() < 2 || bytes[0] == KIND_REPLAY)) {
        why = "it is cut short or not a replay code";
        set_fault(fault, CodeFault::cut);
        return false;
    }
    if (!unseal(code, KIND_REPLAY, "a replay code", REPLAY_CODE_MAX_CHARS, bytes, why, fault)) return false;
    size_t count = bytes[3] | (size_t)bytes[4] << 8;
    replay.level = bytes[2];
    // The length test above has matched count to the size of bytes, so the last index, 5 + (count
    // - 1) / 4, is inside it.
    for (size_t i = 0; i < count; i++) replay.moves += MOVES[(bytes[5 + i / 4] >> (2 * (i % 4))) & 3];
    return true;
}

// Writing the level out and parsing it again brings its cells to the default legend, whose
// characters CELLS lists, and tests the level on the way. One that the parser refuses gives an
// empty string.
std::string level_code(const LevelText& level)
{
    std::string text = level_text_write(level);
    LevelText plain;
    std::string error;
    std::vector<uint8_t> bytes = {KIND_LEVEL, CODE_VERSION};
    if (!level_text_parse(text, plain, error)) return "";
    std::string name = plain.name.substr(0, LEVEL_NAME_MAX);
    bytes.push_back((uint8_t)name.size());
    for (char c : name) bytes.push_back((uint8_t)c);
    std::string cells;
    for (const std::string& row : plain.grid) cells += row;
    // Runs are 1 to 16 cells long and pass over row ends; the low four bits hold the length less
    // one. Sixteen floor cells make the byte 15, a lone right half 1 << 4 = 16.
    for (size_t i = 0; i < cells.size();) {
        size_t run = 1;
        while (i + run < cells.size() && cells[i + run] == cells[i] && run < 16) run++;
        uint8_t value = 0;
        for (uint8_t v = 0; v < CELLS.size(); v++)
            if (CELLS[v] == cells[i]) value = v;
        bytes.push_back((uint8_t)(value << 4 | (run - 1)));
        i += run;
    }
    seal(bytes);
    return base64url(bytes);
}

bool level_code_parse(const std::string& code, LevelText& level, std::string& why, CodeFault* fault)
{
    level = level_text_default();
    std::vector<uint8_t> bytes;
    // Fewer bytes than its name and the fewest runs a board takes: cut, as no
    // whole level code is that short, whatever its last bytes say.
    constexpr size_t FEWEST_RUNS = (BOARD_CELLS + 15) / 16;
    // Without a name the least is 3 + 0 + 8 + 2 = 13 bytes, as 121 cells take eight runs of up to
    // sixteen.
    if (code.size() <= LEVEL_CODE_MAX_CHARS && from_base64url(code, bytes) && bytes.size() >= 3 &&
        bytes[0] == KIND_LEVEL && bytes.size() < 3 + (size_t)bytes[2] + FEWEST_RUNS + 2) {
        why = "it is cut short or not a level code";
        set_fault(fault, CodeFault::cut);
        return false;
    }
    if (!unseal(code, KIND_LEVEL, "a level code", LEVEL_CODE_MAX_CHARS, bytes, why, fault)) return false;
    // Sealed by the game, yet its name or cells are not a level's.
    set_fault(fault, CodeFault::not_a_level);
    size_t name_size = bytes[2];
    if (name_size > LEVEL_NAME_MAX || bytes.size() < 3 + name_size) {
        why = "it is cut short or not a level code";
        set_fault(fault, CodeFault::cut);
        return false;
    }
    std::string name(bytes.begin() + 3, bytes.begin() + 3 + (long)name_size);
    // A line break in the name would start a new line in the level text built below. Bytes from
    // 128 up fail one of the two comparisons whether char is signed or not.
    for (char c : name)
        if (c < ' ' || c > '~') {
            why = "its name is not text";
            return false;
        }
    std::string cells;
    for (size_t i = 3 + name_size; i < bytes.size(); i++) {
        uint8_t value = bytes[i] >> 4;
        // The run is measured before it is added, so cells never grows past 121; too few cells are
        // caught after the loop.
        if (value >= CELLS.size() || cells.size() + (bytes[i] & 15) + 1 > BOARD_CELLS) {
            why = "its cells are not a board";
            return false;
        }
        cells.append((size_t)(bytes[i] & 15) + 1, CELLS[value]);
    }
    if (cells.size() != BOARD_CELLS) {
        why = "its cells are not a board";
        return false;
    }
    // The name line is left out for an empty name, because level_text_parse refuses one with
    // nothing after the keyword.
    std::string text = name.empty() ? "" : "name " + name + "\n";
    text += "grid\n";
    for (size_t row = 0; row < BOARD_SIZE; row++) text += cells.substr(row * BOARD_SIZE, BOARD_SIZE) + "\n";
    std::string error;
    // This is where a board without exactly one right and one left half is refused; the fault is
    // still not_a_level from above.
    if (!level_text_parse(text, level, error)) {
        why = "it is not a level: " + error;
        return false;
    }
    set_fault(fault, CodeFault::none);
    return true;
}
