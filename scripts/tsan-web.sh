#!/usr/bin/env bash
# The web view's threads under the thread sanitizer: its own tests (the
# server against a loop thread, browsers at once) and the browser test,
# where the station program itself runs with the sanitizer. Any report
# fails the run.
#   TSAN_BUILD_DIR  build folder (default build-tsan)
#   TSAN_JOBS       build jobs (default nproc)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TSAN_BUILD_DIR:-build-tsan}
jobs=${TSAN_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_TSAN=ON -DTAVRO_SDL=OFF -DTAVRO_BENCH=OFF >/dev/null
cmake --build "$build" --target tavro_web_tests tavro_app_tests tavro -j "$jobs"

# halt_on_error: a race stops the program with status 66, so the station in
# the browser test fails it too.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1"
"$build/tests/tavro_web_tests"
"$build/tests/tavro_app_tests" --gtest_filter='WebBrowser.*'
