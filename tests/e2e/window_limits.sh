#!/usr/bin/env bash
# The largest window: given 32767 x 32767 pixels (which without a window manager nothing refuses),
# the game shrinks its window back to at most 8192 x 8192, keeps running, and once the window is
# back to its first size draws the same menu as before.
set -euo pipefail
GAME="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
start_xvfb

"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }
sleep 0.5
size_of() { xdotool getwindowgeometry --shell "$WID" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | tr '\n' ' '; }
read -r W0 H0 <<<"$(size_of)"
import -window "$WID" "$E2E_TMP/before.png"
for request in "32767 32767" "30000 700" "700 30000"; do
  xdotool windowsize "$WID" $request
  ok=""
  for i in $(seq 1 50); do
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game died at $request"; tail -5 "$E2E_TMP/game.log"; exit 1; }
    read -r W H <<<"$(size_of)"
    if [ "$W" -le 8192 ] && [ "$H" -le 8192 ]; then ok=1; break; fi
    sleep 0.1
  done
  [ -n "$ok" ] || { echo "asked for $request, the window stayed at ${W}x${H}"; exit 1; }
  sleep 0.5
  kill -0 "$GAME_PID" 2>/dev/null || { echo "the game died after $request"; exit 1; }
  echo "asked for $request: the window is ${W}x${H}"
done

xdotool windowsize "$WID" "$W0" "$H0"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || { echo "the game died on the way back"; exit 1; }
import -window "$WID" "$E2E_TMP/after.png"
# Identical pictures but for a few pixels (the menu has no moving part).
DIFF=$(compare -metric AE "$E2E_TMP/before.png" "$E2E_TMP/after.png" null: 2>&1 || true)
[ "${DIFF%% *}" -lt 50 ] 2>/dev/null || { echo "the menu looks different afterwards: $DIFF pixels"; exit 1; }
echo "window limits test passed"
