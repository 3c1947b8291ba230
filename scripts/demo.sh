#!/usr/bin/env bash
# Builds the station and starts it on the bundled demo (no TNC needed).
# Extra arguments go to tavro, e.g. --headless --run-for 60 --snapshot demo.png
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tavro
exec ./build/src/tavro --demo "$@"
