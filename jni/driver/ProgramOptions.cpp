// Parsing of the program's options, strict: every value is checked, nothing is guessed.
#include "ProgramOptions.h"

#include "Clock.h"

#include <charconv>
#include <cstdlib>

namespace {

// Turns the command line into a ProgramOptions in one pass over argv, then fills in the data
// folder from the environment if no option named one. Each option takes its value through one of
// two small helpers that know whether it came after '=' or as the next word, and checks it before
// storing it. The first problem sets the error text and ends the parse with false. Environment
// variables that are set but empty count as unset.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// Accepts a whole decimal number and nothing else: an empty text, "+5", " 5" and "5x" all fail, as
// does a number too large for T. The value may have been written even when the result is false, as
// with "5x".
template <class T>
bool parseInteger(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

const char* programUsage() {
    return "usage: morvel [options]\n"
           "  --data-dir DIR        writable folder (default $XDG_DATA_HOME/morvel or ~/.local/share/morvel)\n"
           "  --assets DIR          asset root\n"
           "  --lang ja|en          device language (default from LANG / LC_ALL)\n"
           "  --headless            no window, fixed 1/55 s steps (needed without a display)\n"
           "  --script FILE|-       run driver commands from FILE or standard input\n"
           "  --log FILE            copy the game log and the driver output to FILE (in a folder that exists)\n"
           "  --clock EPOCH         the game's wall clock at start (headless: fixed until the script moves it)\n"
           "  --frames N            stop after N frames of the free-running loop\n"
           "  --no-java             run without the Java VM\n"
           "  --placeholder-images  draw missing images as magenta squares\n"
           "  --help                this text\n";
}

bool parseProgramOptions(int argc, const char* const* argv, const std::string& defaultAssetDir, ProgramOptions& out,
                         std::string& error) {
    // Old contents of the output are dropped first. After a false return it holds whatever was
    // parsed up to the error, so it is only meaningful on true. When an option is repeated, the
    // last one wins.
    out = ProgramOptions{};
    out.assetDir = defaultAssetDir;
    bool dataDirGiven = false;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so "--log=a=b" gives the option --log and the value "a=b".
        // Words without the two dashes are left whole.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Advancing the loop's own index keeps the value from being read as an option in the
            // next round. The word is taken as it stands, which lets "--script -" through.
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            // Tests whether there was an '=' and not whether the value is empty, so "--headless="
            // is refused too.
            if (!inlineValue) return true;
            error = "option " + arg + " takes no value";
            return false;
        };

        if (arg == "--data-dir") {
            if (!takeValue()) return false;
            // An inline value may be empty, as in "--data-dir=", and takeValue() accepts that, so
            // the options that need text check for it themselves.
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.dataDir = value;
            dataDirGiven = true;
        } else if (arg == "--assets") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--assets needs a folder";
                return false;
            }
            out.assetDir = value;
        } else if (arg == "--lang") {
            if (!takeValue()) return false;
            if (value == "ja") {
                out.language = engine::LanguageType::JAPANESE;
            } else if (value == "en") {
                out.language = engine::LanguageType::ENGLISH;
            } else {
                error = "--lang takes ja or en, not '" + value + "'";
                return false;
            }
        } else if (arg == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (arg == "--script") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--script needs a file or -";
                return false;
            }
            out.script = value;
        } else if (arg == "--log") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--log needs a file";
                return false;
            }
            out.logFile = value;
        } else if (arg == "--clock") {
            if (!takeValue()) return false;
            int64_t epoch = 0;
            if (!parseInteger(value, epoch) || !engine::Clock::inRange(epoch)) {
                error = "--clock takes epoch seconds, not '" + value + "'";
                return false;
            }
            out.clock = epoch;
        } else if (arg == "--frames") {
            if (!takeValue()) return false;
            long n = 0;
            // Zero is valid and differs from leaving the option out: it stops the loop before its
            // first frame, while no count means no limit.
            if (!parseInteger(value, n) || n < 0) {
                error = "--frames takes a count of 0 or more, not '" + value + "'";
                return false;
            }
            out.frames = n;
        } else if (arg == "--no-java") {
            if (!noValue()) return false;
            out.java = false;
        } else if (arg == "--placeholder-images") {
            if (!noValue()) return false;
            out.placeholderImages = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the call
            // fail.
            out.help = true;
        } else {
            // Quotes the word as typed, since arg has already lost its "=value" part.
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
    }

    if (!dataDirGiven) {
        // A relative XDG_DATA_HOME is ignored and HOME is used instead: "/data" gives
        // "/data/morvel", but "data" falls through to the folder under HOME.
        if (const char* xdg = env("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
            out.dataDir = std::string(xdg) + "/morvel";
        } else if (const char* home = env("HOME")) {
            // Having neither variable is an error only when help was not asked for, so the usage
            // text can be shown in a bare environment.
            out.dataDir = std::string(home) + "/.local/share/morvel";
        } else if (!out.help) {
            error = "no HOME and no XDG_DATA_HOME: give --data-dir";
            return false;
        }
    }
    return true;
}
