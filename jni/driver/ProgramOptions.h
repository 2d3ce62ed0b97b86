// The command line of the desktop program `morvel`.
#pragma once

#include "Application.h"

#include <cstdint>
#include <optional>
#include <string>

struct ProgramOptions {
    std::string dataDir;   // the writable folder
    std::string assetDir;  // the asset root
    std::optional<engine::LanguageType> language;  // none: from the locale
    bool headless = false;
    std::string script;    // "" none, "-" standard input
    std::string logFile;
    std::optional<int64_t> clock;   // the wall clock at start (epoch seconds)
    std::optional<long> frames;     // stop the free-running loop after this many frames
    bool java = true;
    bool placeholderImages = false;
    bool help = false;
};

// Fills `out` from argv. Defaults: data dir $XDG_DATA_HOME/morvel or ~/.local/share/morvel, the
// given asset dir, a window unless --headless. False with `error` set on an unknown option, a
// missing or bad value, or no place for the data dir.
bool parseProgramOptions(int argc, const char* const* argv, const std::string& defaultAssetDir, ProgramOptions& out,
                         std::string& error);

// The option summary printed by --help and after a bad option.
const char* programUsage();
