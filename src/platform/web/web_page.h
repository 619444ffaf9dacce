// The page the game is played in: the canvas and its WebGL 1 context, the
// keyboard by physical key position, focus, visibility and the page's size.
// The canvas's drawing buffer is sized in device pixels to the picture at the
// largest whole scale that fits the page, and placed on whole device pixels,
// so every canvas pixel is an exact square of screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the context on the page's canvas, fills the GL table, sizes the
// canvas and starts listening to keys, focus and the page's size. On failure
// says why in message and returns false.
bool web_page_open(char* message, size_t message_size);

// The host loop's two steps. Events are queued as the browser delivers them
// and handed to the engine by web_pump_events, as a desktop host pumps its
// queue; web_present yields to the browser until the next frame is due, which
// is also where the page shows the frame. A hidden page gets no frames, so the
// game waits there: a hidden tab pauses. at_rest is what the page's test
// hook is told of the board.
void web_pump_events();
void web_present(bool at_rest);

// Between game lifetimes (after Escape or the end of the game): shows the
// page's card over the last picture, "Paused" or "Play again", and waits until
// the player asks to go on (Enter, Space or a click).
enum class WebCard { paused, play_again };
void web_wait_on_card(WebCard card);

// Shows a message that stops the game in the page itself.
void web_page_fail(const char* message);

// The drawing buffer's size in device pixels: the display the engine is told.
void web_page_size(uint32_t* width, uint32_t* height);

// The key (core/keys.h) of a key by its physical position (KeyboardEvent.code,
// such as "KeyA" or "ArrowLeft"), named as on a US keyboard; 0 for a key the
// game has no code for.
uint8_t web_virtual_key(const char* code);
