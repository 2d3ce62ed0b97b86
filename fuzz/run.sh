#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan) and runs them side by side, each for
# SECONDS (default 60). The CSV harness starts from the shipped master data, the map harness from
# the shipped maps, the others from their seeds in fuzz/corpus/. A finding makes the exit non-zero and leaves its input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEL_SANITIZE=ON \
  -DMORVEL_BENCH=OFF -DMORVEL_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_csv_import fuzz_prefs_load fuzz_script_parse fuzz_tmx_load >/dev/null
harnesses=(csv_import prefs_load script_parse tmx_load)
rm -rf "$build/corpus" "$build/findings"
mkdir -p "$build/findings" "$build/corpus/csv_import" "$build/corpus/tmx_load"
cp -r fuzz/corpus/prefs_load fuzz/corpus/script_parse "$build/corpus/"
# A CSV input is "<file name>\n<bytes>" (see fuzz/csv_import_fuzz.cpp).
for csv in assets/CSV/*.csv; do
  name=$(basename "$csv")
  { echo "$name"; head -c 8000 "$csv"; } >"$build/corpus/csv_import/${name%.csv}"
done
find assets/res -name '*.tmx' -exec cp {} "$build/corpus/tmx_load/" \;
# A fixed seed: each run tries the same inputs in the same order, so a check fails on what a change
# brought, not on where a random walk went.
pids=()
for harness in "${harnesses[@]}"; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$build/fuzz_$harness" -seed=1 -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
    -artifact_prefix="$build/findings/$harness-" -print_final_stats=1 "$build/corpus/$harness" >"$build/$harness.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!harnesses[@]}"; do
  harness=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $harness: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$harness.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $harness: FINDING, see $build/$harness.log"
    tail -40 "$build/$harness.log"
    status=1
  fi
done
exit $status
