// Signals and other outside stop requests, turned into an ordinary quit.
#include "platform/host_stop.h"

#include "core/engine.h"

#include <atomic>
#include <csignal>

static std::atomic<bool> stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

static const int STOP_SIGNALS[] = {
    SIGTERM,
    SIGINT,
#ifdef SIGHUP
    SIGHUP,
#endif
};

static void on_stop_signal(int number)
{
    if (stop_requested.load()) {
        // Asked twice: the game is not reaching its event step.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    stop_requested.store(true);
    // Some systems reset the handler on delivery; the second signal must find it.
    std::signal(number, on_stop_signal);
}

void host_stop_on_signals()
{
    for (int number : STOP_SIGNALS) std::signal(number, on_stop_signal);
}

void host_stop_signals_restore()
{
    for (int number : STOP_SIGNALS) std::signal(number, SIG_DFL);
}

void host_stop_request() { stop_requested.store(true); }
bool host_stop_requested() { return stop_requested.load(); }

void host_stop_poll()
{
    if (stop_requested.load()) engine.quit_requested = true;
}
