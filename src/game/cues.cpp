// Cue paths from the cue table.
#include "game/cues.h"

#include "core/platform.h"

#include <array>
#include <string>

namespace {

// The table is checked while compiling, so a cue's value can serve directly as its index when
// cue_path looks up the path that cue_play hands to the host.
constexpr bool cues_in_order()
{
    for (size_t i = 0; i < CUE_COUNT; i++)
        if ((size_t)CUES[i].cue != i || CUES[i].longest_seconds <= 0) return false;
    return true;
}
static_assert(cues_in_order() && CUE_COUNT == (size_t)SoundCue::Count,
              "CUES lists every cue once, in the order of SoundCue, with a length");

}  // namespace

const char* cue_path(SoundCue cue)
{
    // Built once, on the first call, and kept, so the returned pointers stay valid afterwards.
    static const std::array<std::string, CUE_COUNT> paths = [] {
        std::array<std::string, CUE_COUNT> all;
        for (size_t i = 0; i < CUE_COUNT; i++) all[i] = std::string("assets/sounds/") + CUES[i].name + ".wav";
        return all;
    }();
    size_t at = (size_t)cue;
    return at < CUE_COUNT ? paths[at].c_str() : "";
}

void cue_play(SoundCue cue) { sound_play(cue_path(cue)); }
