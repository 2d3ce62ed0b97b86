// SIGINT, SIGTERM and SIGHUP taken as a request to close the window, for as long as one is open:
// the program then ends through its own close path. The handler only sets a flag.
#pragma once

#include <csignal>

namespace engine::backend {

// Installs the handlers on construction and puts the previous ones back on destruction. One at a
// time, owned by the open window.
class CloseSignals {
public:
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // True once a close was asked for: by one of the signals or through closing().
    static bool requested();
    // A close asked for by the window itself. From then on, as after a first signal, any of the
    // signals ends the process at once by its default action.
    static void closing();

private:
    struct sigaction m_old[3] = {};
};

}  // namespace engine::backend
