#!/usr/bin/env bash
# Runs the libFuzzer targets, built with clang (in build/fuzz, or in the folder VC_FUZZ_BUILD
# names, which must be configured with -DVC_FUZZ=ON).
#
# Two modes:
#   fuzz/run.sh [TARGET...]
#       The check ./test runs: every target starts from the committed corpus and regressions
#       (fuzz/corpus/<target>, fuzz/regressions/<target>) in a fresh folder, with a fixed seed and
#       a fixed number of runs, so two runs of one commit give the same verdict on any machine.
#   fuzz/run.sh --explore [SECONDS] [TARGET...]     (fuzz/explore.sh)
#       Explores further for SECONDS per target (default 600), one job per core, going on from
#       what earlier explorations on this machine found (build/fuzz/corpus/<target>). Run it
#       before you stop; what it finds is fixed and committed as a regression.
#
# In both, a crash, a timeout (an input taking over 10 s) or running out of the memory limit fails
# the run, and the input that did it is copied into fuzz/regressions/<target>/, which the ctest
# fuzz_replay_<target> replays on every run from then on: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."

explore=0
if [ "${1:-}" = "--explore" ]; then
  explore=1
  shift
  seconds=600
  if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
  fi
fi
targets=("$@")
all=(track_code track_document scores_file options_file tracks_file editor_open)
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

# The fixed check: runs per target, chosen for a minute or less on one core of a slow machine
# under the sanitizers (the file targets start a whole game for every input).
declare -A RUNS=([track_code]=200000 [track_document]=10000 [scores_file]=2000
  [options_file]=1000 [tracks_file]=2000 [editor_open]=50000)
SEED=1

build=${VC_FUZZ_BUILD:-build/fuzz}
if [ -z "${VC_FUZZ_BUILD:-}" ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVC_FUZZ=ON -DVC_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]/#/vc_fuzz_}"

jobs=$(nproc)
# The fixed check also runs without address-space randomisation where the system allows it.
norandom=()
if [ "$explore" -eq 0 ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vc-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run_one() {
  local t=$1
  local art=$scratch/artifacts/$t log=build/fuzz/logs/$t.log
  mkdir -p "$art" "$(dirname "$log")"
  local mode_args=() dirs=()
  if [ "$explore" -eq 1 ]; then
    # New inputs go into the first folder: the exploration's own, kept between runs.
    mkdir -p "build/fuzz/corpus/$t"
    mode_args=(-max_total_time="$seconds")
    dirs=("build/fuzz/corpus/$t" "fuzz/corpus/$t" "fuzz/regressions/$t")
  else
    # New inputs go into a folder of this run only; nothing carries over. The fuzzer is guided by
    # the edges taken alone: how often a loop ran, and the values compared, change with the
    # addresses and the timing of a run, and would steer its mutations differently each time.
    mkdir -p "$scratch/new/$t"
    mode_args=(-runs="${RUNS[$t]}" -seed="$SEED" -use_counters=0 -use_cmp=0 -use_memmem=0)
    dirs=("$scratch/new/$t" "fuzz/corpus/$t" "fuzz/regressions/$t")
  fi
  local rc=0
  "${norandom[@]}" "$build/fuzz/vc_fuzz_$t" "${mode_args[@]}" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -dict=fuzz/json.dict -artifact_prefix="$art/" -print_final_stats=1 \
    "${dirs[@]}" >"$log" 2>&1 || rc=$?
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
if [ "$explore" -eq 1 ]; then
  echo "fuzz: ${#targets[@]} targets explored for ${seconds} s each, nothing broke"
else
  echo "fuzz: ${#targets[@]} targets, a fixed ${SEED}-seeded run each over the committed corpus, nothing broke"
fi
