// Ends the game from outside the window as closing it does: SIGTERM, SIGINT
// and SIGHUP (where the system has them), and any host's own stop request
// (the console closing on Windows), finish the frame, run the normal stop
// (state.dat removed) and let the host exit with 0. Portable.
#pragma once

// Installs the handlers. A second signal of the same kind while the first is
// still being honoured ends the program at once, the system's way, so a
// game stuck in a message box can still be stopped.
void host_stop_on_signals();
// Puts the system's own handlers back.
void host_stop_signals_restore();

// Safe from a signal handler or another thread.
void host_stop_request();
bool host_stop_requested();

// For each host's event step: turns a pending stop request into
// engine.quit_requested, so the lifetime ends as a closed window ends it.
void host_stop_poll();
