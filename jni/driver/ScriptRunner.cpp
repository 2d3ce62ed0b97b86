// The script runner and the built-in commands.
#include "ScriptRunner.h"

#include "Clock.h"
#include "Driver.h"
#include "Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

using engine::Vec2;

// Reads a script line by line, looks up the first word of each in a command table and runs that
// command against the driver. A command returns an empty string on success, a marker for wrong
// arguments or its own message, and the runner turns the last two into an error with the line
// number. Results and errors go through one output object, which writes to standard output or
// keeps the lines in memory, and copies them to a log file when one is open. The script stops at
// the first failing line, on quit, or when the driver has ended.
bool ScriptOutput::openLogFile(const std::string& path) {
    m_log.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (m_log.is_open()) return true;
    engine::diag("DRIVER", "cannot open the log file '%s'", path.c_str());
    return false;
}

void ScriptOutput::line(const std::string& text) {
    if (m_stdout) {
        std::cout << text << '\n';
        std::cout.flush();
    }
    // Flushed per line: the game log writes the same file between our lines.
    if (m_log.is_open()) m_log << text << '\n' << std::flush;
    if (!m_stdout) m_lines.push_back(text);
}

// Errors reach standard error in either mode, while the kept list, used when standard output is
// off, takes them in order with the normal lines.
void ScriptOutput::error(const std::string& text) {
    std::cerr << text << '\n';
    if (m_log.is_open()) m_log << text << '\n' << std::flush;
    if (!m_stdout) m_lines.push_back(text);
}

void CommandTable::add(const std::string& word, const std::string& usage, ScriptCommand run) {
    // Adding a word again replaces its earlier entry.
    m_entries[word] = Entry{usage, std::move(run)};
}

const ScriptCommand* CommandTable::find(const std::string& word) const {
    auto it = m_entries.find(word);
    return it == m_entries.end() ? nullptr : &it->second.run;
}

std::string CommandTable::usage(const std::string& word) const {
    auto it = m_entries.find(word);
    return it == m_entries.end() ? std::string() : it->second.usage;
}

bool parseScriptNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The whole word must be consumed, so "12px" fails while "1e3" is 1000. The finite test turns
    // away "inf", "nan" and values that overflow, such as "1e999".
    return end == word.c_str() + word.size() && std::isfinite(value);
}

// Decimal digits with an optional minus sign only: "1.5" and "+5" fail, and so does
// 9223372036854775808, one more than 64 bits hold.
bool parseScriptInteger(const std::string& word, int64_t& value) {
    const char* last = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), last, value);
    return !word.empty() && ec == std::errc() && ptr == last;
}

namespace {

// Runs of blanks count as one separator and there is no quoting, so a file name with a blank in it
// becomes two arguments.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A '#' at the start or after a blank starts a comment; one inside a word is kept.
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // "tap 10 20 # start" keeps "tap 10 20 ", while "shot#1.png" stays whole.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

// Reads `count` numbers; false when the count or any word is wrong.
bool numbers(const ScriptArgs& args, size_t count, std::vector<double>& out) {
    if (args.size() != count) return false;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!parseScriptNumber(args[i], out[i])) return false;
    }
    return true;
}

// A time in seconds: 0 or more, and not more than the frames can count.
bool seconds(double value) { return value >= 0 && value <= Driver::maxSeconds(); }

Vec2 point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

ScriptRunner::ScriptRunner(Driver& driver, ScriptOutput& out) : m_driver(driver), m_out(out) {
    // The built-ins go in first, so a platform command registered under the same word would take
    // its place.
    addBuiltins();
    registerPlatformCommands(m_table);
}

void ScriptRunner::addBuiltins() {
    // A std::string and not a bare literal, so that all returns in a command's lambda have the
    // same type; the lambdas without a declared return type would not compile otherwise. Each one
    // captures its own copy, as it outlives this function.
    const std::string usageError = kScriptUsageError;
    CommandTable& t = m_table;

    t.add("frames", "frames N", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        int64_t n = 0;
        if (a.size() != 1 || !parseScriptInteger(a[0], n) || n < 0) return usageError;
        d.frames(static_cast<long>(n));
        return std::string();
    });
    t.add("wait", "wait SECONDS", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        std::vector<double> v;
        // The order matters: numbers() has to confirm the count before v[0] is read.
        if (!numbers(a, 1, v) || !seconds(v[0])) return usageError;
        d.wait(v[0]);
        return std::string();
    });
    using PointFn = void (Driver::*)(const Vec2&);
    const std::pair<const char*, PointFn> pointCommands[] = {
        {"tap", &Driver::tap}, {"press", &Driver::press}, {"move", &Driver::move}, {"release", &Driver::release}};
    for (const auto& [word, fn] : pointCommands) {
        // A plain copy, because a C++17 lambda cannot capture a structured binding.
        PointFn f = fn;
        t.add(word, std::string(word) + " X Y", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
            std::vector<double> v;
            if (!numbers(a, 2, v)) return usageError;
            (d.*f)(point(v[0], v[1]));
            return std::string();
        });
    }
    t.add("hold", "hold X Y SECONDS", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        std::vector<double> v;
        if (!numbers(a, 3, v) || !seconds(v[2])) return usageError;
        d.hold(point(v[0], v[1]), v[2]);
        return std::string();
    });
    t.add("swipe", "swipe X1 Y1 X2 Y2 SECONDS", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        std::vector<double> v;
        if (!numbers(a, 5, v) || !seconds(v[4])) return usageError;
        d.swipe(point(v[0], v[1]), point(v[2], v[3]), v[4]);
        return std::string();
    });
    t.add("key", "key back", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        if (a.size() != 1 || a[0] != "back") return usageError;
        d.keyBack();
        return std::string();
    });
    t.add("background", "background", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        if (!a.empty()) return usageError;
        d.background();
        return std::string();
    });
    t.add("foreground", "foreground", [=](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        if (!a.empty()) return usageError;
        d.foreground();
        return std::string();
    });
    t.add("clock", "clock set EPOCH | clock advance SECONDS", [=](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        int64_t v = 0;
        // The argument itself is range-checked for both forms; advance then checks the resulting
        // time as well.
        if (a.size() != 2 || !parseScriptInteger(a[1], v) || !engine::Clock::inRange(v)) return usageError;
        if (a[0] == "set") {
            d.clockSet(v);
        } else if (a[0] == "advance") {
            int64_t to = 0;
            // The sum is tested before the clock moves, so a refused advance leaves it unchanged.
            // With the clock at 1000, "clock advance 60" tests 1060.
            if (__builtin_add_overflow(engine::Clock::now(), v, &to) || !engine::Clock::inRange(to)) return usageError;
            d.clockAdvance(v);
        } else {
            return usageError;
        }
        out.line("clock " + std::to_string(engine::Clock::now()));
        return std::string();
    });
    t.add("screenshot", "screenshot FILE.png", [=](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        if (a.size() != 1) return usageError;
        // This text is not the usage marker, so runLine() prints it unchanged after the line
        // number.
        if (!d.screenshot(a[0])) return "screenshot: cannot write '" + a[0] + "'";
        out.line("screenshot " + a[0]);
        return std::string();
    });
    t.add("audio", "audio", [=](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        if (!a.empty()) return usageError;
        for (const std::string& l : d.audio()) out.line(l);
        return std::string();
    });
    t.add("dump", "dump", [=](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        if (!a.empty()) return usageError;
        std::vector<std::string> lines = d.dump();
        // An empty dump is reported but is no error, so the script carries on.
        if (lines.empty()) out.line("no running scene");
        for (const std::string& l : lines) out.line(l);
        return std::string();
    });
    t.add("stack", "stack", [=](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        if (!a.empty()) return usageError;
        for (const std::string& l : d.stack()) out.line(l);
        return std::string();
    });
    t.add("pref", "pref get KEY | pref set KEY VALUE", [=](Driver& d, const ScriptArgs& a, ScriptOutput& out) {
        if (a.size() == 2 && a[0] == "get") {
            out.line("pref " + a[1] + " " + std::to_string(d.prefGet(a[1])));
            return std::string();
        }
        int64_t v = 0;
        if (a.size() != 3 || a[0] != "set" || !parseScriptInteger(a[2], v)) return usageError;
        // Parsed at 64 bits first, so 2147483648 gets this specific message and not the general
        // usage error.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return "pref set: " + a[2] + " does not fit in 32 bits";
        d.prefSet(a[1], static_cast<int32_t>(v));
        // Prints what the store now returns, not the argument, so the output confirms the write.
        out.line("pref " + a[1] + " " + std::to_string(d.prefGet(a[1])));
        return std::string();
    });
    t.add("quit", "quit", [this, usageError](Driver& d, const ScriptArgs& a, ScriptOutput&) {
        if (!a.empty()) return usageError;
        // Two flags for two loops: this one ends run() without the "ended" line, and the driver's
        // own stops any further frames. The lambda holds this runner's address, so the runner must
        // stay in place while the table is in use.
        m_quit = true;
        d.quit();
        return std::string();
    });
}

bool ScriptRunner::runLine(const std::string& rawLine, int lineNumber) {
    std::string line = stripComment(rawLine);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    std::string text = words[0];
    for (size_t i = 1; i < words.size(); ++i) text += " " + words[i];
    // Echoed before the lookup, so a failing line shows up in the output as well. Blanks are
    // evened out and comments are gone: "tap  10   20 # x" echoes as "> tap 10 20".
    m_out.line("> " + text);

    std::string where = "script line " + std::to_string(lineNumber) + ": ";
    const ScriptCommand* command = m_table.find(words[0]);
    if (!command) {
        m_out.error(where + "unknown command '" + words[0] + "'");
        return false;
    }
    ScriptArgs args(words.begin() + 1, words.end());
    std::string error = (*command)(m_driver, args, m_out);
    if (error.empty()) return true;
    if (error == kScriptUsageError) error = "expected '" + m_table.usage(words[0]) + "'";
    m_out.error(where + error);
    return false;
}

int ScriptRunner::run(std::istream& in) {
    int lineNumber = 0;
    // The quit flag is tested before the read, so nothing more is taken from standard input after
    // a quit. It is not reset here, so a later run() on the same runner would read nothing.
    for (std::string line; !m_quit && std::getline(in, line);) {
        // The number goes up for blank and comment lines too and so matches the line in the script
        // file. Status 2 means a failed line; reaching the end, quit and an ended game all return
        // 0.
        if (!runLine(line, ++lineNumber)) return 2;
        // The game ended itself (back key on the title, ad close) or the window was closed: the
        // program exits as the game would, so the rest of the script has nothing to act on.
        if (!m_quit && m_driver.ended()) {
            m_out.line("ended");
            break;
        }
    }
    return 0;
}
