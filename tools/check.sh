#!/usr/bin/env bash
# Sets up, builds and runs every test: a warnings-as-errors build, then an ASan + UBSan build, then
# a minute of each libFuzzer harness.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEL_WERROR=ON
cmake --build build/check -j "$jobs"
(cd build/check && ctest --output-on-failure -j "$jobs")
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVEL_WERROR=ON -DMORVEL_SANITIZE=ON -DMORVEL_BENCH=OFF
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/../../tools/lsan.supp" ctest --output-on-failure -j "$jobs")
bash fuzz/run.sh 60
