// The page's address, read for a level or a replay to start with.
#include "platform/web/web_link.h"

#include "game/host_api.h"
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(int, page_fragment, (char* out, int size), {
    // What follows the hash sign, as typed: a code is URL-safe, yet a
    // messenger may have escaped the equals sign.
    let fragment = location.hash.length > 1 ? location.hash.slice(1) : "";
    try { fragment = decodeURIComponent(fragment); } catch (error) { }
    if (size > 0) stringToUTF8(fragment, out, size);
    return lengthBytesUTF8(fragment);
});
// clang-format on

void web_take_link()
{
    int length = page_fragment(nullptr, 0);
    if (length <= 0) return;
    std::string fragment((size_t)length + 1, '\0');
    page_fragment(fragment.data(), length + 1);
    fragment.resize((size_t)length);
    std::string why, line;
    if (game_start_link(fragment.c_str(), &why, &line)) return;
    bool replay = fragment.rfind("replay=", 0) == 0;
    web_page_notice(replay ? "This replay link cannot be played" : "This link cannot be played",
                    line.c_str());
}
