// The asset compiler's steps, one per kind of runtime file.
#pragma once

struct ContentBuild;

void build_font(ContentBuild& build);      // fonts/normal.fnt, fonts/normal.px
void build_pictures(ContentBuild& build);  // img/*.px
void build_videos(ContentBuild& build);    // videos/start.px, videos/end.px
void build_sounds(ContentBuild& build);    // sounds/*.wav
void build_icon(ContentBuild& build);      // img/icon.px; velmora.ico, hicolor/*/apps/velmora.png
void build_levels(ContentBuild& build);    // levels/level1.tx .. level7.tx
