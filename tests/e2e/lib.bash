# Shared helpers of the window tests: a private X server and a private home for the game.
# Sourced by the tests; not a test itself.

start_xvfb() {
  # Xvfb picks a free display itself and tells us its number: no race with other servers.
  local fifo="$E2E_TMP/xvfb-display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n
  read -r -t 20 n <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":${n}"
}

# Waits until a window with the game's title is mapped; prints its id. The pointer, which starts
# in the screen's middle and so on a button of the window, then goes to the screen's corner, out
# of the window: no button is lit unless a test moves the mouse onto it.
wait_for_window() {
  local i wid
  for i in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name "Velvet Crawl" 2>/dev/null | head -n 1)
    if [ -n "$wid" ]; then
      xdotool mousemove 0 0
      echo "$wid"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

cleanup_e2e() {
  # Each step may find its process already gone; that must not stop the others.
  if [ -n "${GAME_PID:-}" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [ -n "${E2E_TMP:-}" ]; then rm -rf "$E2E_TMP"; fi
  return 0
}

# Full leaderboards of high scores in the game's data folder under $XDG_DATA_HOME: should the
# snake eat a fruit on its way to a wall, no name entry comes up in place of the game-over panel.
fill_leaderboards() {
  mkdir -p "$XDG_DATA_HOME/velvetcrawl"
  python3 -c '
import json, sys, time
now = int(time.time())
entries = [{"name": "TONES", "score": 1000, "time": now, "auto": False} for _ in range(10)]
json.dump({"entries": entries}, open(sys.argv[1], "w"))
' "$XDG_DATA_HOME/velvetcrawl/highscores.json"
}
