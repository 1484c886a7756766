#!/usr/bin/env bash
# The real game in a real window under Xvfb: the menu's Play button starts a game, the board is
# where it must be, the snake moves, an arrow key turns it, and after its death Enter starts a new
# game. Every check waits (up to a limit) for what it expects, so a slow machine only takes longer.
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
# A fruit eaten before the death must not bring a name entry where Enter should start a new game.
fill_leaderboards
start_xvfb

"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }
# The window carries the snake icon (xprop shows _NET_WM_ICON as "Icon (W x H):" and a picture).
# The window may be mapped a moment before the icon is set.
for i in $(seq 1 50); do
  ICON=$(xprop -id "$WID" -notype _NET_WM_ICON 2>&1 || true)
  ICON=${ICON%%$'\n'*}
  grep -Eq "Icon \([1-9][0-9]* x [1-9][0-9]*\)" <<<"$ICON" && break
  sleep 0.1
done
grep -Eq "Icon \([1-9][0-9]* x [1-9][0-9]*\)" <<<"$ICON" ||
  { echo "the window has no icon: $ICON"; exit 1; }

# Where the Play button is: the headless driver lays the menu out exactly as the window does.
PLAY_CENTER=$(echo '{"cmd":"screen"}' | "$DRIVER" --size 720x1280 | python3 -c '
import json, sys
for w in json.loads(sys.stdin.readline())["widgets"]:
    if w["id"] == "menu_play":
        x, y, ww, hh = w["rect"]
        print(int(x + ww / 2), int(y + hh / 2))
        break')
[ -n "$PLAY_CENTER" ] || { echo "the driver did not report the Play button"; exit 1; }

# Takes screenshots until the Python condition on the board `d` holds, or fails after a limit.
LAST=""
wait_board() {
  local what="$1" cond="$2" limit="${3:-10}" i
  for i in $(seq 1 $((limit * 5))); do
    import -window "$WID" "$E2E_TMP/shot.png" 2>/dev/null || { sleep 0.2; continue; }
    LAST=$(python3 "$HERE/board_cells.py" "$E2E_TMP/shot.png" 24 130)
    if echo "$LAST" | python3 -c "import json,sys; d=json.load(sys.stdin); sys.exit(0 if ($cond) else 1)"; then
      echo "$what: $LAST"
      return 0
    fi
    sleep 0.2
  done
  echo "$what: never happened; last board: $LAST"
  return 1
}

# Click Play until the game shows (the first click may come before the window takes input).
for i in 1 2 3 4 5; do
  xdotool mousemove --window "$WID" $PLAY_CENTER click 1
  wait_board "a classic game" 'd["size"] == [720, 1280] and d["background_ok"] and len(d["cells"]["head"]) == 1 and d["cells"]["head"][0][1] == 15 and len(d["cells"]["fruit"]) == 3' 2 && break
  [ "$i" -lt 5 ] || exit 1
done
# The snake lies in row 15 heading right, with three fruits on the board; Up turns it.
xdotool key --window "$WID" Up
# Moving right never leaves row 15: a head above it means the turn was taken.
wait_board "turned up" 'd["cells"]["head"] and d["cells"]["head"][0][1] < 14' 5

# Heading up it reaches the top wall: the game-over panel then darkens the whole board.
wait_board "the death" 'not d["background_ok"] and not d["cells"]["head"]' 10

# Enter starts a new classic game: the snake is back in row 15.
xdotool key --window "$WID" Return
wait_board "a new game" 'd["background_ok"] and d["cells"]["head"] and d["cells"]["head"][0][1] == 15' 5
echo "window test passed"
