# Shared helpers of the window tests: a private X server and a private home for the game.
# Sourced by the tests; not a test itself.

start_xvfb() {
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 1280x1400x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":${n}"
      local i
      for i in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        [ -e "/tmp/.X11-unix/X${n}" ] && sleep 0.1 && return 0
        sleep 0.1
      done
    fi
  done
  echo "no free X display" >&2
  return 1
}

# Waits until a window with the game's title is mapped; prints its id.
wait_for_window() {
  local i wid
  for i in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name "Velvet Crawl" 2>/dev/null | head -n 1)
    if [ -n "$wid" ]; then echo "$wid"; return 0; fi
    sleep 0.1
  done
  return 1
}

cleanup_e2e() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
  return 0
}
