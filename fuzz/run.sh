#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build/fuzz, or in the folder VC_FUZZ_BUILD names, which
# must be configured with -DVC_FUZZ=ON) and runs each for a bounded time, so that
# every ./test explores a little further. Each target starts from the committed seed corpus
# (fuzz/corpus/<target>) and from what earlier runs on this machine found (build/fuzz/corpus).
# A crash, a timeout (an input taking over 10 s) or running out of the memory limit fails the run,
# and the input that did it is copied into fuzz/regressions/<target>/, which the ctest
# fuzz_replay_<target> replays on every run from then on: commit it with the fix.
#
# Usage: fuzz/run.sh [SECONDS]   seconds per target (default VC_FUZZ_SECONDS, else 60)
#        fuzz/run.sh SECONDS TARGET...   only those targets
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${VC_FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(track_code track_document scores_file options_file tracks_file)

build=${VC_FUZZ_BUILD:-build/fuzz}
if [ -z "${VC_FUZZ_BUILD:-}" ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVC_FUZZ=ON -DVC_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]/#/vc_fuzz_}"

# One fuzzer per core (the tests have finished when ./test gets here).
jobs=$(nproc)

run_one() {
  local t=$1
  local work=build/fuzz/corpus/$t art=build/fuzz/artifacts/$t log=build/fuzz/logs/$t.log
  rm -rf "$art"
  mkdir -p "$work" "$art" "$(dirname "$log")"
  local rc=0
  "$build/fuzz/vc_fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -dict=fuzz/json.dict -artifact_prefix="$art/" -print_final_stats=1 \
    "$work" "fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  local found=("$art"/*)
  if [ "$rc" -ne 0 ] || [ -e "${found[0]}" ]; then
    mkdir -p "fuzz/regressions/$t"
    [ -e "${found[0]}" ] && cp "${found[@]}" "fuzz/regressions/$t/"
    echo "fuzz $t: FAILED (exit $rc); kept in fuzz/regressions/$t/: ${found[*]##*/}"
    grep -E -A40 "BROKEN PROMISE|ERROR: |runtime error|SUMMARY|Timeout|out-of-memory" "$log" | head -80
    return 1
  fi
  echo "fuzz $t: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
}

failed=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: an input broke the game; see above and build/fuzz/logs/"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, nothing broke"
