// The Android log stand-in: "D/<tag>: <text>" lines to stderr and a capture tests read.
#pragma once

#include <string>
#include <vector>

enum android_LogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT,
    ANDROID_LOG_VERBOSE,
    ANDROID_LOG_DEBUG,
    ANDROID_LOG_INFO,
    ANDROID_LOG_WARN,
    ANDROID_LOG_ERROR,
    ANDROID_LOG_FATAL,
    ANDROID_LOG_SILENT,
};

// The platform's log call as the game makes it; returns the number of bytes of the text.
int __android_log_print(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

namespace platform {

class AndroidLog {
public:
    // One line "<P>/<tag>: <text>", P the priority letter (V D I W E F; "?" for the others).
    // Thread-safe.
    static void print(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void write(int priority, const char* tag, const std::string& text);
    // Every line since the last clear, in order.
    static std::vector<std::string> lines();
    static void clear();
};

}  // namespace platform
