#include "app/RunSignals.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written from a signal handler");

extern "C" void AskToStop(int number) {
    int none = 0;
    if (requested.compare_exchange_strong(none, number)) return;
    // Asked twice: the player means it.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

RunSignals::RunSignals() {
    requested = 0;
    struct sigaction stop {};
    stop.sa_handler = AskToStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;  // a write under way finishes
    sigaction(SIGINT, &stop, &interrupt_);
    sigaction(SIGTERM, &stop, &terminate_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &brokenPipe_);
}

RunSignals::~RunSignals() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGTERM, &terminate_, nullptr);
    sigaction(SIGPIPE, &brokenPipe_, nullptr);
    requested = 0;  // a later run (a test's) starts unasked
}

int RunSignals::Requested() { return requested.load(); }

}  // namespace app
