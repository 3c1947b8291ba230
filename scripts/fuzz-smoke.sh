#!/usr/bin/env bash
# A short, bounded run of the packet-decoder fuzzer under the address and
# undefined-behaviour sanitizers. Exits 0 when no fault was found. Seeds
# come from the public captures when they are there.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD_DIR:-build-fuzz}
samples=../shared/packets/public-samples.txt

if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ not installed, nothing run" >&2
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVRO_FUZZ=ON -DTAVRO_SANITIZE=ON -DTAVRO_SDL=OFF -DTAVRO_BENCH=OFF -DTAVRO_TESTS=ON >/dev/null
cmake --build "$build" --target decode_fuzz -j "$(nproc)"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
if [ -f "$samples" ]; then
  # Every 7th capture as a seed, behind a settings byte.
  awk -v dir="$corpus" 'NR % 7 == 1 { f = sprintf("%s/s%05d", dir, NR); printf "%c%s", NR % 128, $0 > f; close(f) }' "$samples"
fi

log="$build/fuzz-smoke.log"
status=0
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/decode_fuzz" -max_total_time="$seconds" -max_len=400 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" "$corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "fuzz-smoke: decoder fault (exit $status); the failing input is in $build/" >&2
  exit 1
fi
grep -E '^Done' "$log" || true
