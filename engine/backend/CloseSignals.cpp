// The close signals' handler and its flag.
#include "CloseSignals.h"

namespace engine::backend {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// 0 while open, 1 once a close was asked for; all the handler touches.
volatile std::sig_atomic_t g_closing = 0;

void onSignal(int sig) {
    if (g_closing) {
        // Asked again while the close is being served: the player wants out now.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_closing = 1;
}

}  // namespace

CloseSignals::CloseSignals() {
    g_closing = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    // Blocked while the handler runs, so a second signal is served after the first.
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &m_old[i]);
}

CloseSignals::~CloseSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &m_old[i], nullptr);
    g_closing = 0;
}

bool CloseSignals::requested() { return g_closing != 0; }

void CloseSignals::closing() { g_closing = 1; }

}  // namespace engine::backend
