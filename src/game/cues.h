// The sound cues, in one table: each cue's name, whose recipe is
// content/sounds/NAME.txt and whose runtime file is assets/sounds/NAME.wav, and
// the longest it may run. The game plays cues by this table, the asset compiler
// builds every cue in it (and fails on a recipe it lacks or one it does not
// list), and the build lists the cues' runtime files from it: CMake reads the
// rows below line by line, so keep one row to a line as written.
#pragma once

#include <cstddef>
#include <cstdint>

// Count stays last: it is how many cues there are.
enum class SoundCue : uint8_t { Move, Wall, Slide, Win, Died, Undo, Start, End, Count };

struct CueRow {
    SoundCue cue;
    const char* name;
    double longest_seconds;
};

// In the order of SoundCue. The cues of play stay short; the two with the
// videos may last as long as them.
inline constexpr CueRow CUES[] = {
    {SoundCue::Move, "move", 0.6},
    {SoundCue::Wall, "wall", 0.6},
    {SoundCue::Slide, "slide", 0.6},
    {SoundCue::Win, "win", 0.6},
    {SoundCue::Died, "died", 0.6},
    {SoundCue::Undo, "undo", 0.6},
    {SoundCue::Start, "start", 4.0},
    {SoundCue::End, "end", 4.0},
};
constexpr size_t CUE_COUNT = sizeof CUES / sizeof CUES[0];

// "assets/sounds/NAME.wav", the path the hosts' sound_play takes.
const char* cue_path(SoundCue cue);
// Plays the cue through the host.
void cue_play(SoundCue cue);
