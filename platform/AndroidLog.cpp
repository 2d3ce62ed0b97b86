// Android log lines, formatted once and sent to stderr and the capture.
#include "AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// Both printf-style entry points expand their arguments into plain text and pass it to one writer,
// which adds the priority letter and tag. The writer prints and stores the line under a single
// lock, so stderr and the captured list keep the same order across threads. Readers get a copy of
// the list, which later writes or a clear leave unchanged.
std::mutex g_mutex;
std::vector<std::string> g_lines;

char priorityLetter(int priority) {
    switch (priority) {
        case ANDROID_LOG_VERBOSE: return 'V';
        case ANDROID_LOG_DEBUG: return 'D';
        case ANDROID_LOG_INFO: return 'I';
        case ANDROID_LOG_WARN: return 'W';
        case ANDROID_LOG_ERROR: return 'E';
        case ANDROID_LOG_FATAL: return 'F';
        default: return '?';
    }
}

std::string formatV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass consumes its va_list, so it works on a copy and leaves args for the real
    // pass. For "%d" with 42, n is 2, the buffer holds 3 bytes for the terminator, and the resize
    // trims it to "42".
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An empty result and a formatting error both give an empty string.
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

void AndroidLog::print(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    write(priority, tag, text);
}

void AndroidLog::write(int priority, const char* tag, const std::string& text) {
    std::string line = std::string(1, priorityLetter(priority)) + "/" + (tag ? tag : "") + ": " + text;
    std::lock_guard<std::mutex> lock(g_mutex);
    std::fprintf(stderr, "%s\n", line.c_str());
    g_lines.push_back(std::move(line));
}

std::vector<std::string> AndroidLog::lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

void AndroidLog::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

}  // namespace platform

int __android_log_print(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = platform::formatV(format, args);
    va_end(args);
    platform::AndroidLog::write(priority, tag, text);
    // Counts only the formatted text, without the prefix or newline.
    return static_cast<int>(text.size());
}
