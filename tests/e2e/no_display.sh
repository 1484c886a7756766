#!/usr/bin/env bash
# What the game says at start when something is missing: without a display, and with a display
# that does not answer, one line naming the problem and exit code 1 (not a game running unseen);
# with a sound device that cannot be opened, a silent game in its window and nothing on the
# terminal.
set -euo pipefail
GAME="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data" XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# Runs the game to its end (a game that started anyway is stopped at the limit); checks its exit
# code and that its whole output is the one expected line.
expect_line() {
  local what="$1" line="$2" rc=0
  shift 2
  timeout 30 "$@" >"$E2E_TMP/out" 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || { echo "$what: exit code $rc, not 1"; cat "$E2E_TMP/out"; exit 1; }
  [ "$(cat "$E2E_TMP/out")" = "$line" ] || { echo "$what: printed:"; cat "$E2E_TMP/out"; echo "instead of: $line"; exit 1; }
  echo "$what: $line"
}

expect_line "no DISPLAY" "velvetcrawl: no display to open a window on (is DISPLAY set?)" \
  env -u DISPLAY "$GAME"
expect_line "empty DISPLAY" "velvetcrawl: no display to open a window on (is DISPLAY set?)" \
  env DISPLAY= "$GAME"

# A display number that no X server holds (no lock file, no socket).
dead=50
while [ -e "/tmp/.X$dead-lock" ] || [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done
expect_line "a display that does not answer" \
  "velvetcrawl: no display to open a window on (DISPLAY=:$dead does not answer)" \
  env DISPLAY=":$dead" "$GAME"

# A sound driver that cannot open: the window still comes, the game plays on in silence, says
# nothing, and ends cleanly when told to.
start_xvfb
SDL_AUDIODRIVER=nonsense "$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
wait_for_window >/dev/null || { cat "$E2E_TMP/game.log"; echo "no window without a sound device"; exit 1; }
kill -TERM "$GAME_PID"
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
[ "$rc" -eq 0 ] || { echo "without a sound device the game ended with code $rc"; exit 1; }
[ ! -s "$E2E_TMP/game.log" ] || { echo "without a sound device the game printed:"; cat "$E2E_TMP/game.log"; exit 1; }
echo "no display test passed"
