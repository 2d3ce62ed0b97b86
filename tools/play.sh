#!/usr/bin/env bash
# Sets up, builds and starts the game in a window; without a display it says so and exits
# (give --headless --script FILE to run it without one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEL_BENCH=OFF
cmake --build build --target morvel
exec ./build/morvel "$@"
