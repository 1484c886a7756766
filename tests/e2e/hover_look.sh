#!/usr/bin/env bash
# The mouse's hover in the real window: the menu button under the mouse is drawn lit and the
# others are not; the mouse leaving the window puts it out; a press lights it further.
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
start_xvfb

# The buttons' places, from the driver, which lays the menu out as the window does: for each of
# Options and Play, its centre and a point inside it clear of its text and edge.
read -r OPT_C OPT_P PLAY_P < <(echo '{"cmd":"screen"}' | "$DRIVER" --size 720x1280 | python3 -c '
import json, sys
r = {w["id"]: w["rect"] for w in json.loads(sys.stdin.readline())["widgets"]}
def centre(i): x, y, w, h = r[i]; return f"{int(x + w / 2)},{int(y + h / 2)}"
def plain(i): x, y, w, h = r[i]; return f"{int(x + 6)},{int(y + 6)}"
print(centre("menu_options"), plain("menu_options"), plain("menu_play"))')

"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }

# The colour at a point of the window, as "r g b" (0-255).
colour_at() {
  convert "$E2E_TMP/shot.png" -crop "1x1+${1%,*}+${1#*,}" -depth 8 txt:- |
    sed -n 2p | sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1 \2 \3/' | cut -d' ' -f1-3
}
# Waits (up to a limit) until the point shows the colour (0-1 floats, as the theme gives it).
expect_colour() {
  local what="$1" point="$2" want="$3" i got=""
  for i in $(seq 1 25); do
    import -window "$WID" "$E2E_TMP/shot.png" 2>/dev/null || { sleep 0.2; continue; }
    got=$(colour_at "$point")
    python3 -c '
import sys
got = [float(v) for v in sys.argv[1].split()]
want = [float(v) * 255 for v in sys.argv[2].split()]
sys.exit(0 if len(got) == 3 and all(abs(g - w) <= 3 for g, w in zip(got, want)) else 1)' "$got" "$want" && return 0
    sleep 0.2
  done
  echo "$what: $got at $point, not $want (0-1)"
  exit 1
}

BUTTON="0.17 0.20 0.27"
HOVER="0.21 0.25 0.34"
PRESSED="0.25 0.30 0.40"
expect_colour "Options before the mouse" "$OPT_P" "$BUTTON"
xdotool mousemove --window "$WID" ${OPT_C/,/ }
expect_colour "Options under the mouse" "$OPT_P" "$HOVER"
expect_colour "Play beside it" "$PLAY_P" "$BUTTON"
xdotool mousemove 0 0
expect_colour "Options after the mouse left the window" "$OPT_P" "$BUTTON"
xdotool mousemove --window "$WID" ${OPT_C/,/ }
expect_colour "Options under the mouse again" "$OPT_P" "$HOVER"
xdotool mousedown 1
expect_colour "Options pressed" "$OPT_P" "$PRESSED"
xdotool mouseup 1
echo "hover look test passed"
