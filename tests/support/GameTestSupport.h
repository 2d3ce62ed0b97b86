// Helpers shared by the tests that run the game: direct SQLite reads and writes, a fresh install
// started on the driver, pushed screens, a minimal host application, and scoped environment
// settings.
#pragma once

#include "Application.h"
#include "Driver.h"
#include "Layer.h"
#include "Node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The wall clock every game test starts at.
inline constexpr int64_t kStartClock = 1700000000;

// The game's database in the driver's data folder.
std::string gameDb(const Driver& driver);

// First column of the first row of `query`, on its own connection; "" when the file does not
// open, there is no row or the value is NULL. A query that does not prepare fails the test.
std::string sqlOne(const std::string& dbFile, const std::string& query);

// Every row of `query`, columns joined with '|', NULL as "NULL"; a file that does not open or a
// query that does not prepare fails the test.
std::vector<std::string> sqlRows(const std::string& dbFile, const std::string& query);

// Runs `statements` on its own connection; failing to open or to run them fails the test.
void sqlExec(const std::string& dbFile, const std::string& statements);

// True when some line holds `piece`.
bool contains(const std::vector<std::string>& lines, const std::string& piece);

// Replaces `driver` with the real game freshly installed at kStartClock in `language`, its
// first-start preference already set, and launches it (no frame run yet).
void launchGame(std::unique_ptr<Driver>& driver, engine::LanguageType language);

// Pushes a new scene holding one layer named `name`, runs one frame and returns that layer.
engine::Layer* pushNamedScreen(Driver& driver, const std::string& name);

// Start-up of a test host: the headless view, the database, and an empty bottom scene that
// stands for the title the screens under test are pushed over.
class HostApp : public engine::Application {
public:
    explicit HostApp(std::string viewName) : m_viewName(std::move(viewName)) {}
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::string m_viewName;
};

// Sets an environment variable for one scope (unset when `value` is null) and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Sets TZ for the scope and puts the previous one back, the C library told each time.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> m_env;
};

}  // namespace testsupport
