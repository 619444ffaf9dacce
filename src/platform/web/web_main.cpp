// velmora in a browser: the shared start-up with the page's own steps
// (web_host.cpp): its canvas and WebGL context, its queued events as the input
// step and a wait for the browser's next frame as the present step. The loop
// blocks as on the desktop; ASYNCIFY lets the browser run while the present
// step waits.
#include "platform/host_boot.h"
#include "platform/web/web_host.h"

int main() { return host_boot(web_boot()); }
