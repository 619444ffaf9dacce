// The page the game is played in: the canvas and its WebGL 1 context, the
// keyboard by physical key position, focus, visibility and the page's size.
// The page lays itself out (shell.html): the picture at a whole scale of
// device pixels, on whole device pixels, with the buttons for touch beside or
// below it; the canvas's drawing buffer is sized to that picture, so every
// canvas pixel is an exact square of screen pixels. Swipes, taps and the
// buttons reach the game as the keys they stand for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Makes the context on the page's canvas, fills the GL table, sizes the
// canvas and starts listening to keys, focus and the page's size. On failure
// says why in message and returns false.
bool web_page_open(char* message, size_t message_size);

// The host loop's two steps. Events are queued as the browser delivers them
// and handed to the engine by web_pump_events, as a desktop host pumps its
// queue; web_present yields to the browser until its next frame, which is
// also where the page shows the frame. A hidden page gets no frames, so the
// game waits there: a hidden tab pauses. at_rest is what the page's test
// hook is told of the board. Escape never reaches the engine: web_pump_events
// shows the "Paused" card and waits on it, inside the running lifetime.
void web_pump_events();
void web_present(bool at_rest);
// web_present for a frame that showed nothing new: the page waits on, a
// browser frame at a time, until input comes or the clock (emscripten_get_now)
// reaches until_ms (infinity: input only), and gives the time of each frame it
// waited through, for the game's passes of the rest. With no test hook
// counting frames it waits on a timer and input instead, with no frame at all,
// and runs the rest's passes by the clock itself (game_rest_end).
std::vector<double> web_present_resting(bool at_rest, double until_ms);

// Shows the page's card over the last picture, "Paused" or "Play again", and
// waits until the player asks to go on (Enter, Space, a click or a tap).
enum class WebCard { paused, play_again };
void web_wait_on_card(WebCard card);

// Shows a message that stops the game in the page itself.
void web_page_fail(const char* message);
// Tells the page what the game just did (a note such as "menu" or "level 2"),
// so that a tap does what a key would there.
void web_page_note(const char* event);
// Two lines said for a while in the game's font, over the top of the picture.
void web_page_notice(const char* first, const char* second);

// The drawing buffer's size in device pixels: the display the engine is told.
void web_page_size(uint32_t* width, uint32_t* height);
