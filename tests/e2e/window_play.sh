#!/usr/bin/env bash
# The real game in a real window under Xvfb: the menu's Play button starts a game, the board is
# where it must be, the snake moves, an arrow key turns it, and after its death Enter starts a new
# game.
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

"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }

# Where the Play button is: the headless driver lays the menu out exactly as the window does.
PLAY_CENTER=$(echo '{"cmd":"screen"}' | "$DRIVER" --size 720x1280 | python3 -c '
import json, sys
for w in json.loads(sys.stdin.readline())["widgets"]:
    if w["id"] == "menu_play":
        x, y, ww, hh = w["rect"]
        print(int(x + ww / 2), int(y + hh / 2))
        break')
[ -n "$PLAY_CENTER" ] || { echo "the driver did not report the Play button"; exit 1; }
sleep 0.3
xdotool mousemove --window "$WID" $PLAY_CENTER click 1
sleep 0.1

cells() { python3 "$HERE/board_cells.py" "$1" 24 130; }
field() { python3 -c "import json,sys; d=json.load(sys.stdin); print(eval(sys.argv[1]))" "$1"; }

# The classic game has started: the snake lies in row 15 heading right.
xdotool key --window "$WID" Up
sleep 1.2
import -window "$WID" "$E2E_TMP/turned.png"
SHOT=$(cells "$E2E_TMP/turned.png")
echo "after Up: $SHOT"
[ "$(echo "$SHOT" | field 'd["size"]')" = "[720, 1280]" ] || { echo "window is not 720x1280"; exit 1; }
[ "$(echo "$SHOT" | field 'd["background_ok"]')" = "True" ] || { echo "board background missing at (24, 130)"; exit 1; }
[ "$(echo "$SHOT" | field 'len(d["cells"]["head"])')" = "1" ] || { echo "expected exactly one head"; exit 1; }
[ "$(echo "$SHOT" | field 'len(d["cells"]["fruit"])')" = "3" ] || { echo "expected three fruits"; exit 1; }
HEAD_Y=$(echo "$SHOT" | field 'd["cells"]["head"][0][1]')
HEAD_X=$(echo "$SHOT" | field 'd["cells"]["head"][0][0]')
[ "$HEAD_Y" -lt 15 ] || { echo "the snake did not turn up (head at $HEAD_X,$HEAD_Y)"; exit 1; }
[ "$HEAD_X" -ge 9 ] && [ "$HEAD_X" -le 13 ] || { echo "unexpected head column $HEAD_X"; exit 1; }

# Heading up it reaches the top wall within a few seconds: the game-over panel then darkens the
# board, so none of the board's own colours shows any more.
sleep 4
import -window "$WID" "$E2E_TMP/dead.png"
DEAD=$(cells "$E2E_TMP/dead.png")
echo "after the wall: $DEAD"
[ "$(echo "$DEAD" | field 'd["background_ok"]')" = "False" ] || { echo "no game-over panel over the board"; exit 1; }
[ "$(echo "$DEAD" | field 'len(d["cells"]["head"])')" = "0" ] || { echo "the board is not covered after the death"; exit 1; }

# Enter starts a new classic game: the snake is back in row 15.
xdotool key --window "$WID" Return
sleep 0.4
import -window "$WID" "$E2E_TMP/restart.png"
AGAIN=$(cells "$E2E_TMP/restart.png")
echo "after Enter: $AGAIN"
[ "$(echo "$AGAIN" | field 'd["cells"]["head"][0][1]')" = "15" ] || { echo "Enter did not start a new game"; exit 1; }
echo "window test passed"
