// The asset compiler's steps, one per kind of runtime file.
#pragma once

#include <string>

struct Canvas;
struct ContentBuild;

void build_font(ContentBuild& build);      // fonts/normal.fnt, fonts/normal.px
void build_pictures(ContentBuild& build);  // img/*.px
void build_videos(ContentBuild& build);    // videos/start.vid, videos/end.vid
void build_sounds(ContentBuild& build);    // sounds/*.wav
void build_icon(ContentBuild& build);      // img/icon.px; velmora.ico, hicolor/*/apps/velmora.png
void build_levels(ContentBuild& build);    // levels/levelN.tx, levelN.par, levels.txt

// A video's frames side by side, as drawn ("start", the intro, or "end") or
// from content/videos/NAME.png when there is one; the caller frees it.
Canvas* video_strip(ContentBuild& build, const std::string& name);
