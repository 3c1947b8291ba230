#!/usr/bin/env bash
# A short, bounded run of every fuzz target under the address, undefined-
# behaviour and leak sanitizers, a few at a time. Exits 0 when no fault was
# found. Seeds come from fuzz/corpus/<target>, and for the packet decoder
# also from the public captures when they are there.
#   FUZZ_SECONDS  seconds per target (default 15)
#   FUZZ_TARGETS  which targets (default all)
#   FUZZ_PARALLEL targets run at once (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-15}
build=${FUZZ_BUILD_DIR:-build-fuzz}
parallel=${FUZZ_PARALLEL:-4}
samples=../shared/packets/public-samples.txt
targets=${FUZZ_TARGETS:-"decode_fuzz config_fuzz map_file_fuzz map_list_fuzz symbols_fuzz ports_fuzz replay_fuzz kiss_fuzz aprs_is_fuzz backup_fuzz track_export_fuzz device_fuzz data_file_fuzz"}

if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ not installed, nothing run" >&2
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVRO_FUZZ=ON -DTAVRO_SANITIZE=ON -DTAVRO_SDL=OFF -DTAVRO_BENCH=OFF -DTAVRO_TESTS=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
  local target=$1 corpus="$work/$1"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$target" ]; then cp fuzz/corpus/"$target"/* "$corpus"/; fi
  if [ "$target" = decode_fuzz ] && [ -f "$samples" ]; then
    # Every 7th capture as a seed, behind a settings byte.
    awk -v dir="$corpus" 'NR % 7 == 1 { f = sprintf("%s/s%05d", dir, NR); printf "%c%s", NR % 128, $0 > f; close(f) }' "$samples"
  fi
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$target-" "$corpus" >"$build/fuzz-smoke-$target.log" 2>&1
}

failed=()
running=0
pids=()
names=()
for target in $targets; do
  run_target "$target" &
  pids+=($!)
  names+=("$target")
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait "${pids[0]}" || failed+=("${names[0]}")
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
    running=$((running - 1))
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done

for target in $targets; do
  echo "$target: $(grep -E '^#[0-9]+.*DONE' "$build/fuzz-smoke-$target.log" | tail -n 1 || true)"
done
if [ "${#failed[@]}" -ne 0 ]; then
  for target in "${failed[@]}"; do
    tail -n 60 "$build/fuzz-smoke-$target.log"
    echo "fuzz-smoke: $target found a fault; the failing input is in $build/$target-*" >&2
  done
  exit 1
fi
