// The module-call record: one line per call into a platform module ("launchUrl(https://...)",
// "ImobileModule::show(1234567)"), in call order, for tests and the driver.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ModuleRecord {
public:
    // Thread-safe: Java calls may come from any attached thread.
    static void append(const std::string& line);
    static std::vector<std::string> lines();
    static void clear();
};

}  // namespace platform
