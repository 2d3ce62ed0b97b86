// Helpers shared by the tests that run the game.
#include "GameTestSupport.h"

#include "CreateDB.h"

#include "Director.h"
#include "GLView.h"
#include "Scene.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace testsupport {

// Gives game tests direct SQLite access to the save, a way to start the game or a bare host
// application, and guards for process-wide settings. The SQL helpers open and close a connection
// per call, so they keep no state between calls. The environment guards restore the earlier value
// when they leave scope, and the time zone guard is built on the variable guard.
std::string gameDb(const Driver& driver) { return driver.dataDir() + "GameDate.db"; }

std::string sqlOne(const std::string& dbFile, const std::string& query) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            // Only the first column of the first row is read; no row and a NULL both give an empty
            // string.
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
                out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            }
        } else {
            ADD_FAILURE() << query << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

std::vector<std::string> sqlRows(const std::string& dbFile, const std::string& query) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << dbFile;
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << query << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string line;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c) line += '|';
                const unsigned char* text = sqlite3_column_text(stmt, c);
                // NULL is spelled out, so a row of 1, NULL and an empty text becomes "1|NULL|".
                line += sqlite3_column_type(stmt, c) == SQLITE_NULL ? "NULL" : reinterpret_cast<const char*>(text);
            }
            out.push_back(line);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

void sqlExec(const std::string& dbFile, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile.c_str(), &db), SQLITE_OK) << dbFile;
    char* error = nullptr;
    // A non-fatal check, so a failed statement still reaches the free and the close below.
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << statements << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

bool contains(const std::vector<std::string>& lines, const std::string& piece) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
}

void launchGame(std::unique_ptr<Driver>& driver, engine::LanguageType language) {
    // The old driver is destroyed before the new one is built; assigning alone would let the two
    // overlap.
    driver.reset();
    DriverConfig config;
    config.assetDir = MORVEL_ASSET_DIR;
    config.clock = kStartClock;
    config.language = language;
    driver = std::make_unique<Driver>(config);
    // Stored before the launch, so the starting game already finds it.
    driver->prefSet("pref_shokai_kidou", 1);
    ASSERT_TRUE(driver->launch());
}

engine::Layer* pushNamedScreen(Driver& driver, const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* screen = engine::Layer::create();
    screen->setName(name);
    scene->addChild(screen);
    engine::Director::getInstance()->pushScene(scene);
    driver.frames(1);
    return screen;
}

bool HostApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create(m_viewName));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 55);
    director->getOpenGLView()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::SHOW_ALL);
    // A failed database check ends the start before any scene runs.
    if (!CreateDB::fnc_dbverChk()) return false;
    director->runWithScene(engine::Scene::create());
    return true;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied before the change below, since the pointer from getenv may not outlive it. A variable
    // that was unset leaves m_old empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_old) {
        ::setenv(m_name, m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name);
    }
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    m_env.emplace("TZ", zone);
    // The C library rereads TZ here, so the variable must be set first.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    // Reset by hand because members are destroyed only after this body, and tzset would otherwise
    // still read the temporary zone.
    m_env.reset();
    tzset();
}

}  // namespace testsupport
