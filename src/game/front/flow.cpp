// The course of the game, from the intro through the levels to the ending.
#include "game/front/flow.h"
#include "game/front/contrast.h"
#include "game/state.h"

#include "core/files.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/cues.h"
#include "game/front/attempt.h"
#include "game/front/card.h"
#include "game/front/controls.h"
#include "game/front/explain.h"
#include "game/board/heart.h"
#include "game/board/hint.h"
#include "game/board/history.h"
#include "game/front/key_hints.h"
#include "game/board/level.h"
#include "game/front/menu.h"
#include "game/front/mute_mark.h"
#include "game/front/progress.h"
#include "game/board/referee.h"
#include "game/front/replay.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "scene/image.h"
#include "scene/timer.h"
#include "scene/curtain.h"
#include "scene/video.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>


// The next level start is the restart key's: the board it left is kept for undo.

static const char* const INTRO_VIDEO = "assets/videos/start.vid";
static const char* const ENDING_VIDEO = "assets/videos/end.vid";
static const char* const FONT_BASE = "assets/fonts/normal";

[[noreturn]] static void unplayable(const char* what, const char* path)
{
    std::string message = std::string("cannot start: ") + what + " \"" + path + "\" is missing or malformed";
    fatal_error(message.c_str());
}

// A picture the game cannot do without: loaded whole, or the program stops.
// Kept for the next lifetime, so a restart reads it again only if it changed.
static Canvas* load_required(const char* path)
{
    bool loaded = false;
    Canvas* canvas = assets_kept_picture(path, &loaded);
    if (!loaded || canvas->pixel_count == 0) unplayable("the picture", path);
    return canvas;
}

// The videos are read when they play; check their headers and sizes now, so a
// broken install stops at once rather than after the last level.
static void check_video(const char* path)
{
    if (!video_check(path)) unplayable("the video", path);
}

// A progress file that cannot be kept is said once, until it can be again:
// the game plays on either way, and a line at every level start would bury it.

static void progress_fault(const char* doing, const std::string& path, int error)
{
    if (game.course.progress_fault_told) return;
    game.course.progress_fault_told = true;
    std::string message = std::string("cannot ") + doing + " " + path + ": " + strerror(error) + " (progress is not kept)";
    warning(message.c_str());
}

static void progress_delete()
{
    std::string path = user_file(PROGRESS_FILE);
    if (path.empty()) return;
    if (!file_remove(path.c_str())) {
        progress_fault("delete", path, errno);
        return;
    }
    game.course.progress_fault_told = false;
    game_note("progress delete");
}

void game_load()
{
    renderer.clear_colour = 0xFF000000;  // opaque black
    progress_delete();
    game.assets.heart_left = load_required("assets/img/heart_left.px");
    game.assets.heart_right = load_required("assets/img/heart_right.px");
    contrast_apply();
    game.assets.heart_repair = load_required("assets/img/heart_repair.px");
    game.assets.heart_broke = load_required("assets/img/heart_broke.px");
    game.assets.frame = load_required("assets/img/frame.px");
    game.assets.tileset = load_required("assets/img/tileset.px");
    game.assets.heart_strip = canvas_new(size_make(HEART_PICTURE_WIDTH, HEART_PICTURE_HEIGHT));
    FontFault font_fault = FontFault::None;
    game.assets.font = assets_kept_font(FONT_BASE, &font_fault);
    if (font_fault == FontFault::Sheet) unplayable("the picture", (std::string(FONT_BASE) + ".px").c_str());
    if (font_fault == FontFault::Table) unplayable("the glyph table", (std::string(FONT_BASE) + ".fnt").c_str());
    game.assets.font->spacing = 1;
    if (game.first_start) check_video(INTRO_VIDEO);
    check_video(ENDING_VIDEO);

    progress_load();
    KeptAttempt kept;
    if (game.menu_shown || (game.first_start && (game.progress.reached > 0 || attempt_load(kept)))) {
        // The first start stays pending until the player leaves the menu.
        menu_start();
    } else if (game.first_start) {
        game.first_start = false;
        intro_start();
    } else {
        game.course.restart_by_hand = true;
        level_start();
    }
}

void game_unload()
{
    // The pictures and the font stay kept for the next lifetime; the heart
    // strip, which a level start draws into, is made anew each time.
    canvas_free(game.assets.heart_strip);
    game.assets = GameAssets{};
    progress_delete();
}

void progress_save()
{
    if (game.level == 0) game.level = 1;
    std::string path = user_file(PROGRESS_FILE);
    if (path.empty()) return;
    if (!file_write(&game.level, 1, path.c_str())) {
        progress_fault("write", path, errno);
        return;
    }
    game.course.progress_fault_told = false;
    game_note(("progress write " + std::to_string(game.level)).c_str());
}

void frame_add()
{
    sprite_add(game.assets.frame, Vec3{0, 0, 0});
    sprite_add(game.assets.heart_strip, Vec3{-90, -11, 0});
    card_add();
    mute_mark_add();
    key_hints_add();
}

// A kept attempt to resume at the next level start.

// Replays the kept attempt on the board the level starts with; one that does
// not replay there is set aside and the level starts afresh.
static void resume_attempt(const Board& start)
{
    game.course.resume_pending = false;
    Board board;
    if (game.course.resuming.level != game.level || !history_replay(game.level, start, game.course.resuming.log, board)) {
        attempt_set_aside("does not replay on level " + std::to_string(game.level));
        return;
    }
    referee_show_board(board);
    game_note(("attempt resumed " + std::to_string(board.moves)).c_str());
}

void level_start()
{
    cue_play(SoundCue::Move);
    // A replay watched, or a level of the player's own, is no level reached.
    bool watching = replay_playing() || level_is_own();
    if (!watching) progress_save();
    history_level_begin(game.level, game.course.restart_by_hand);
    replay_level_started();
    bool restarted = game.course.restart_by_hand && !replay_playing();
    game.course.restart_by_hand = false;
    card_show_level(game.level, true);
    if (level_is_own()) game.card_par = level_own_par();
    if (!watching) progress_level_reached(game.level);
    entity_destroy_all();
    screen_add();
    frame_add();
    Board board = level_build();
    referee_add(board);
    hint_add();
    explain_add(board);
    if (game.course.resume_pending) resume_attempt(board);
    // The restart key is a command of the attempt: kept as the others are.
    if (restarted) attempt_save();
    curtain_add(nullptr, true);
    if (level_is_own()) game_note("level code");
    game_note(("level " + std::to_string(game.level)).c_str());
}

void level_resume(const KeptAttempt& attempt)
{
    game.course.resuming = attempt;
    game.course.resume_pending = true;
    game.level = attempt.level;
    level_start();
}

void level_leave_for_menu()
{
    progress_delete();
    menu_start();
}

// Enter or Space ends a video at once; during the intro's last picture, which
// holds the one instruction the game gives, so does a move key.
struct VideoSkip {
    Action skip;
};

// The ending's last picture is up: it stays until a key.

static void video_skip_update(void* object)
{
    const VideoSkip* watcher = (const VideoSkip*)object;
    bool holding = entity_find(TAG_TIMER) != nullptr || game.course.ending_held;
    bool any_key = controls_move_released() || controls_undo_released();
    if (controls_confirm_released() || (holding && any_key)) watcher->skip();
}

static void video_skip_add(Action skip)
{
    VideoSkip* watcher = (VideoSkip*)calloc(1, sizeof(VideoSkip));
    watcher->skip = skip;
    entity_add(watcher, TAG_VIDEO_SKIP, video_skip_update, nullptr, entity_free);
}

// The intro's last picture stays until the player has read it.
static void intro_hold()
{
    if (!entity_find(TAG_TIMER)) timer_add(level_start, INTRO_HOLD_MS);
}

void intro_start()
{
    entity_destroy_all();
    game_note("intro");
    screen_add();
    cue_play(SoundCue::Start);
    video_add(INTRO_VIDEO, intro_hold);
    video_skip_add(level_start);
}

// The video runs its action on every update from its last picture on.
static void ending_hold()
{
    if (game.course.ending_held) return;
    game.course.ending_held = true;
    game_note("ending hold");
}

// From the ending, the menu of a player who has finished the game.
static void ending_leave()
{
    game.course.ending_held = false;
    menu_start();
}

void ending_start()
{
    entity_destroy_all();
    game_note("ending");
    screen_add();
    progress_delete();
    cue_play(SoundCue::End);
    game.course.ending_held = false;
    video_add(ENDING_VIDEO, ending_hold);
    video_skip_add(ending_leave);
}

void request_quit()
{
    game_note("quit");
    engine.quit_requested = true;
}
