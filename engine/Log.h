// The game's log (exact lines, no prefix) and the engine's own diagnostics, kept apart.
#pragma once

#include <string>
#include <vector>

namespace engine {

// One line of the game's log: the printf-formatted text exactly, to stdout and the capture.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One stand-in diagnostic, "TAG: text", to stderr and the diagnostics capture; never the game log.
void diag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Stops the program with a message naming the fault: null child, index out of range,
// popping the last scene. Tests see the abort instead of undefined behaviour.
[[noreturn]] void hardCheckFailed(const char* what);
#define ENGINE_CHECK(cond, what)                            \
    do {                                                    \
        if (!(cond)) ::engine::hardCheckFailed(what);       \
    } while (0)

namespace LogCapture {
const std::vector<std::string>& gameLines();
const std::vector<std::string>& diagLines();
void clear();
// Copies every game-log line to this file as well (the program's --log option); "" closes it.
void setLogFile(const std::string& path);
// Off by default in tests; the program turns it on so the game log reaches stdout.
void setEchoToStdout(bool on);
}  // namespace LogCapture

}  // namespace engine
