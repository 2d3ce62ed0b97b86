// Shared fixture of the database tests: a fresh writable folder (and, when a test writes its own
// CSV files, a fresh asset root) per test, plus direct SQLite reads to check what was stored.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "DbCheck.h"
#include "GameTestSupport.h"
#include "TempDir.h"
#include "Log.h"

// Gives each test its own scratch folder by changing the paths held in the shared FileUtils
// object, and puts the old paths back when the test ends. The game code and the helpers here meet
// in the file named by dbFile(): the game writes it, and rows(), one(), exec() and dump() open it
// by path. useCsv() may be called again in mid-test, which swaps the data a later start reads
// while the database stays. The log helpers look at a capture that SetUp clears; a test that
// compares the full log clears it again just before the call it checks.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The FileUtils object outlives the test, so both paths are saved before the first change.
        m_savedAssetRoot = files->getAssetRoot();
        m_savedWritable = files->getWritablePath();
        m_tmp.emplace("db");
        m_root = m_tmp->path();
        files->setWritablePath(m_root + "/data");
        files->setAssetRoot(MORVEL_ASSET_DIR);
        engine::LogCapture::clear();
    }

    void TearDown() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(m_savedAssetRoot);
        files->setWritablePath(m_savedWritable);
        engine::LogCapture::clear();
        // The folder goes last, when FileUtils no longer points into it.
        m_tmp.reset();
    }

    // The path is looked up at each call, so it follows a setWritablePath made by the test. The
    // name is appended directly because the writable path ends with '/'.
    std::string dbFile() const { return engine::FileUtils::getInstance()->getWritablePath() + "GameDate.db"; }

    // Switches the asset root to a folder of this test holding exactly the given CSV files
    // (name -> content, e.g. "user.csv").
    void useCsv(const std::map<std::string, std::string>& files) {
        // The counter gives assets1/, assets2/ and so on, so a file left out of a later set cannot
        // be found in an earlier one.
        std::string dir = m_root + "/assets" + std::to_string(++m_assetSets) + "/";
        std::filesystem::create_directories(dir + "CSV");
        for (const auto& [name, content] : files) writeFile(dir + "CSV/" + name, content);
        engine::FileUtils::getInstance()->setAssetRoot(dir);
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        // Binary mode keeps line ends and odd bytes as the test wrote them.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string readFile(const std::string& path) {
        // A file that cannot be opened reads as empty text, so check that it exists where the
        // difference matters.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Runs SQL on its own connection; each row's columns joined with '|', NULL as "NULL".
    std::vector<std::string> rows(const std::string& sql) const { return testsupport::sqlRows(dbFile(), sql); }

    std::string one(const std::string& sql) const {
        std::vector<std::string> r = rows(sql);
        // The marker keeps a query without rows apart from a row holding empty text.
        return r.empty() ? "<no row>" : r.front();
    }

    void exec(const std::string& sql) const { testsupport::sqlExec(dbFile(), sql); }

    // Every table's rows in stored order, for comparing two databases.
    std::vector<std::string> dump() const {
        std::vector<std::string> out;
        for (const std::string& table : rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")) {
            // The name line keeps empty tables visible in the comparison.
            out.push_back("[" + table + "]");
            for (const std::string& row : rows("SELECT * FROM " + table)) out.push_back(row);
        }
        return out;
    }

    void expectIntact() const { testsupport::expectIntact(dbFile()); }

    static const std::vector<std::string>& gameLog() { return engine::LogCapture::gameLines(); }

    static bool logged(const std::string& piece) {
        for (const std::string& line : gameLog())
            if (line.find(piece) != std::string::npos) return true;
        return false;
    }

    std::string m_root;

private:
    std::optional<testsupport::TempDir> m_tmp;
    std::string m_savedAssetRoot;
    std::string m_savedWritable;
    int m_assetSets = 0;
};

// A small valid set of the eleven master-data files; tests replace single files.
inline std::map<std::string, std::string> smallCsv(int version = 1) {
    // The map is returned by value, so a test edits its own copy; smallCsv(2) differs from
    // smallCsv() just in dbver.csv, "1,2" for "1,1".
    return {
        {"dbver.csv", "1," + std::to_string(version) + "\n"},
        {"user.csv", "1,1,100,0,0,0,5\n"},
        {"stage.csv", "1,stage01.tmx,1,1\n2,stage01.tmx,1,3\n"},
        {"unit.csv",
         "1,剣士,Swordsman,actor01.png,actor01.png,actor01.png,1,30,0,40,9,3,0,0,0,1,2,1,0.1,0,0,0,40,9,3,0.1,2,1\n"
         "2,弓使い,Archer,actor02.png,actor02.png,actor02.png,1,30,0,28,12,2,0,1,0,1,2.5,4,0.006,0,0,0,28,12,2,0.006,2.5,2\n"
         "3,盾兵,Shield Guard,actor03.png,actor03.png,actor03.png,1,30,0,56,6,4,0,1,0,1,4,3,0.0085,0,0,0,56,6,4,0.0085,4,4\n"},
        {"monster.csv", "1,monster01.png,1,40,8,2,100,300,235\n2,monster02.png,2,60,12,4,120,300,235\n"
                        "3,monster02.png,2,60,12,4,120,335,255\n"},
        {"lvup.csv", "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                     "2,2,0,13,4,2,1,3,3,1,7,1,2,2,4,0,5,3,2,0.5,0.25\n"
                     "3,3,0,15,4,2,1,3,3,1,7,1,2,2,4,1,5,3,2,0,0\n"},
        {"collection.csv", "1,0,1,res/Collection/collection_icon1.png,HPアップ,HP Up\n"
                           "2,0,1,res/Collection/collection_icon2.png,ATKアップ,ATK Up\n"},
        {"temp_collection.csv", "1,0\n2,0\n3,0\n4,0\n"},
        {"achivment.csv", "1,はじめての勝利,First Victory,10,2,1,1,1,1\n2,草原の覇者,Master of the Plains,20,4,2,1,2,1\n"},
        {"extraMonster.csv", "1,1,monster01.png,1,120,11,4,10,1,330,255,0\n2,1,monster02.png,2,200,15,6,20,1,330,255,1\n"},
        {"extraStage.csv", "1,初級コース,Beginner Course,腕試し,A trial,extra01.tmx,0\n"
                           "2,中級コース,Expert Course,強敵,Strong foes,extra02.tmx,0\n"},
    };
}
