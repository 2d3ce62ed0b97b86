// Runs driver scripts: one command per line, '#' starts a comment, each command echoed as
// "> line", every printed line to stdout and the log. The command table is open: the platform
// modules add theirs (video, ad, leaderboard) through registerPlatformCommands.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

class Driver;

// Where the driver's lines go: stdout (when chosen), the log file (when open), or else a capture
// that tests read. The program prints to stdout and keeps no lines: a script may run for days.
class ScriptOutput {
public:
    explicit ScriptOutput(bool toStdout = false) : m_stdout(toStdout) {}
    // Appends to `path` (the game log may share the file). False (one diagnostic) on failure.
    bool openLogFile(const std::string& path);
    void line(const std::string& text);
    // An error: to stderr instead of stdout, and to the log and the capture.
    void error(const std::string& text);
    // Empty when printing to stdout.
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    bool m_stdout;
    std::ofstream m_log;
    std::vector<std::string> m_lines;
};

using ScriptArgs = std::vector<std::string>;
// Runs one command with the words after the command word. Returns "" on success, else an error
// text; the runner prefixes the line number and stops. Returning kScriptUsageError prints
// "expected '<usage>'" for wrong arguments.
inline const std::string kScriptUsageError = "usage";
using ScriptCommand = std::function<std::string(Driver& driver, const ScriptArgs& args, ScriptOutput& out)>;

class CommandTable {
public:
    // `usage` is shown when the command is misused ("tap X Y"). A later add of a word replaces it.
    void add(const std::string& word, const std::string& usage, ScriptCommand run);
    // Null for an unknown word.
    const ScriptCommand* find(const std::string& word) const;
    // "" for an unknown word.
    std::string usage(const std::string& word) const;

private:
    struct Entry {
        std::string usage;
        ScriptCommand run;
    };
    std::map<std::string, Entry> m_entries;
};

// Adds the platform modules' commands (jni/driver/PlatformCommands.cpp).
void registerPlatformCommands(CommandTable& table);

// Strict argument parsing for commands: the whole word must be a number.
bool parseScriptNumber(const std::string& word, double& value);
bool parseScriptInteger(const std::string& word, int64_t& value);

class ScriptRunner {
public:
    // The built-in commands plus the platform ones.
    ScriptRunner(Driver& driver, ScriptOutput& out);
    CommandTable& commands() { return m_table; }
    // Runs lines until the end, `quit`, or the application ending (printed as "ended"). 0 then;
    // 2 after the first error, printed as "script line N: ...". Lines are numbered from 1.
    int run(std::istream& in);
    // Runs one line as line `lineNumber` (comments and blank lines do nothing). False on error.
    bool runLine(const std::string& line, int lineNumber);
    bool quitRequested() const { return m_quit; }

private:
    void addBuiltins();
    Driver& m_driver;
    ScriptOutput& m_out;
    CommandTable m_table;
    bool m_quit = false;
};
