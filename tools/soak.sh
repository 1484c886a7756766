#!/usr/bin/env bash
# The long reliability campaign: vc-sim plays autoplay games with every option on (power fruits,
# the wide snake, rotten fruit, the mouse, levels and doors), the board's rules checked after
# every tick; then the monkey (tools/monkey.py) feeds vc-driver random commands, the answers and
# the game's state checked after each. Both must end with zero violations and zero crashes.
# ./test runs a short version of both (tests/e2e/soak_short.sh).
#
# Usage: tools/soak.sh [-b BUILD_DIR] [-g GAMES] [-c COMMANDS] [-s SEED]
#   -b  the build folder holding vc-sim and vc-driver (default build/test)
#   -g  autoplay games (default 10000)
#   -c  monkey commands (default 20000)
#   -s  seed of both (default: a new one, printed, so a failure can be replayed)
# Example: tools/soak.sh -b build/asan -g 2000 -c 5000 -s 42
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/test games=10000 commands=20000 seed=""
while getopts "b:g:c:s:h" opt; do
  case $opt in
    b) build=$OPTARG ;;
    g) games=$OPTARG ;;
    c) commands=$OPTARG ;;
    s) seed=$OPTARG ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
  esac
done
[ -n "$seed" ] || seed=$(( (RANDOM << 15 | RANDOM) % 1000000 ))
for tool in vc-sim vc-driver; do
  [ -x "$build/$tool" ] || { echo "soak: no $build/$tool (build it first, or pass -b)"; exit 2; }
done

echo "soak: seed $seed"
rc=0
echo "soak: $games autoplay games with every option on"
"$build/vc-sim" --games "$games" --seed "$seed" --power-fruits --wide --rotten --mouse --levels \
  --quiet || rc=1
echo "soak: $commands monkey commands"
python3 tools/monkey.py --driver "$build/vc-driver" --commands "$commands" --seed "$seed" \
  --quiet || rc=1
if [ "$rc" -ne 0 ]; then
  echo "soak: FAILED (replay with -s $seed)"
else
  echo "soak: no violation, no crash"
fi
exit "$rc"
