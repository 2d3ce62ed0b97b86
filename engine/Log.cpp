// The game log and the diagnostics sink, each captured for tests; the game log can also be echoed
// to stdout and copied to a file.
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

// Formats messages and distributes them to the console, an optional file and in-memory captures.
// Both log and diag format first and then take the one mutex, so that a line's output and its
// capture stay together across threads. Game lines and diagnostics share the lock but go to
// separate captures.
struct Sinks {
    std::mutex mutex;
    std::vector<std::string> gameLines;
    std::vector<std::string> diagLines;
    std::ofstream file;
    bool echo = false;
};

// Constructed on first use, so logging also works during the initialisation of other static
// objects.
Sinks& sinks() {
    static Sinks s;
    return s;
}

std::string formatV(const char* format, va_list args) {
    va_list copy;
    // The first vsnprintf consumes its list; the copy leaves `args` intact for the second pass.
    va_copy(copy, args);
    char small[1024];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // `n` leaves out the terminator, so 1023 characters still fit. With 1024 a buffer of 1025 is
    // filled, and resize drops the terminator again.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    // Comes last because the move empties `line`.
    s.gameLines.push_back(std::move(line));
}

void diag(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = std::string(tag) + ": " + formatV(format, args);
    va_end(args);
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    s.diagLines.push_back(std::move(line));
}

void hardCheckFailed(const char* what) {
    std::fprintf(stderr, "ENGINE CHECK FAILED: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

namespace LogCapture {

const std::vector<std::string>& gameLines() { return sinks().gameLines; }
const std::vector<std::string>& diagLines() { return sinks().diagLines; }

void clear() {
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.gameLines.clear();
    s.diagLines.clear();
}

void setLogFile(const std::string& path) {
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    s.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!s.file.is_open()) {
        // Written out by hand because diag would lock the mutex already held here, and std::mutex
        // is not recursive.
        std::fprintf(stderr, "LOG: cannot open '%s'\n", path.c_str());
        s.diagLines.push_back("LOG: cannot open '" + path + "'");
    }
}

void setEchoToStdout(bool on) {
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = on;
}

}  // namespace LogCapture
}  // namespace engine
