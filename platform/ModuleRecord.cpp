// The module-call record behind a mutex.
#include "ModuleRecord.h"

#include <mutex>

namespace platform {
namespace {

// Callers on any thread share one process-wide list; every operation holds this mutex for its
// whole body.
std::mutex g_mutex;
std::vector<std::string> g_lines;

}  // namespace

void ModuleRecord::append(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.push_back(line);
}

std::vector<std::string> ModuleRecord::lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The copy is made under the lock, so later appends leave it unchanged.
    return g_lines;
}

void ModuleRecord::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

}  // namespace platform
