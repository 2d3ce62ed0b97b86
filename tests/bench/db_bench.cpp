// Database timings: a first start (create + import of the shipped data), one typical query and
// one typical update, each including its own open and close.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "CreateDB.h"
#include "FileUtils.h"
#include "Log.h"
#include "SelectDB.h"
#include "TempDir.h"
#include "UpdateDB.h"

namespace {

// A scratch writable folder holding the database for one benchmark; removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() : m_dir("db-bench") {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(MORVEL_ASSET_DIR);
        files->setWritablePath(m_dir.path());
    }
    ~ScratchFolder() { engine::LogCapture::clear(); }
    std::string dbFile() const { return engine::FileUtils::getInstance()->getWritablePath() + "GameDate.db"; }

private:
    testsupport::TempDir m_dir;
};

void BM_DbFirstStart(benchmark::State& state) {
    ScratchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(folder.dbFile());
        engine::LogCapture::clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CreateDB::fnc_dbverChk());
    }
}
BENCHMARK(BM_DbFirstStart)->Unit(benchmark::kMillisecond);

void BM_DbQueryUnit(benchmark::State& state) {
    ScratchFolder folder;
    CreateDB::fnc_dbverChk();
    unit_row row;
    for (auto _ : state) {
        SelectDB::fnc_unit001(row, 5);
        benchmark::DoNotOptimize(row[0].data());
    }
}
BENCHMARK(BM_DbQueryUnit)->Unit(benchmark::kMicrosecond);

void BM_DbUpdateUnit(benchmark::State& state) {
    ScratchFolder folder;
    CreateDB::fnc_dbverChk();
    int lv = 1;
    for (auto _ : state) benchmark::DoNotOptimize(UpdateDB::fnc_upd_unit001(5, ++lv % 30 + 1, 60, 20, 7, 0.006f, 3.0f));
}
BENCHMARK(BM_DbUpdateUnit)->Unit(benchmark::kMicrosecond);

}  // namespace
