#!/usr/bin/env bash
# The real game's sound output, written to a file by SDL's disk audio driver and measured there:
# - the menu music plays from the start;
# - the menu's Play button stops it and starts the game music;
# - the game's end (the snake runs into the wall) leaves silence, and the menu brings the menu
#   music back;
# - a test game (developer screen) places a mouse at once: the game music fades out while the
#   mouse theme fades in, and at the end only the mouse theme sounds.
#
# The game runs from a copy beside a folder of test tones (SDL looks for assets beside the
# executable), one pitch per track so that a band filter can follow each of them: the menu theme
# 440 Hz, the game theme 660 Hz (20 dB softer), the mouse theme 880 Hz.
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE="${VC_SOURCE_DIR:-$(cd "$HERE/../.." && pwd)}"
source "$HERE/lib.bash"
# The game writes its sound file until it is gone: end it before its folder is removed.
finish() {
  if [ -n "${GAME_PID:-}" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
  fi
  cleanup_e2e
}
trap finish EXIT
command -v sox >/dev/null || { echo "this test needs sox (packages sox, libsox-fmt-mp3)"; exit 1; }

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
# A fruit eaten on the way to the wall must not bring a name entry in place of the game-over panel.
fill_leaderboards

APP="$E2E_TMP/app"
mkdir -p "$APP/assets/music"
cp "$GAME" "$APP/velvetcrawl"
ln -s "$SOURCE/locale" "$APP/locale"
ln -s "$SOURCE/assets/icons" "$APP/assets/icons"
tone() { sox -n -r 44100 -c 2 "$APP/assets/music/$1" synth 3 sine "$2" vol "$3"; }
tone MainTheme.mp3 440 0.5
tone GameTheme.mp3 660 0.05
tone CatchTheMouse-02.mp3 880 0.5
MENU_BAND=400-480 GAME_BAND=620-700 MOUSE_BAND=840-920 ALL_BANDS=""

# Where the buttons are: the headless driver lays every screen out exactly as the window does.
eval "$(printf '%s\n' '{"cmd":"screen"}' '{"cmd":"press","id":"menu_play"}' \
  '{"cmd":"call","op":"_end_game","args":["wall"]}' '{"cmd":"screen"}' \
  '{"cmd":"press","id":"gameover_menu"}' '{"cmd":"screen"}' '{"cmd":"press","id":"menu_options"}' \
  '{"cmd":"screen"}' '{"cmd":"press","id":"options_title"}' '{"cmd":"press","id":"options_title"}' \
  '{"cmd":"press","id":"options_title"}' '{"cmd":"screen"}' |
  "$DRIVER" --size 720x1280 | python3 -c '
import json, sys
wanted = {0: "menu_play", 3: "gameover_menu", 5: "menu_options", 7: "options_title",
          11: "debug_test_btn"}
lines = sys.stdin.read().splitlines()
for line, wid in wanted.items():
    for w in json.loads(lines[line])["widgets"]:
        if w["id"] == wid:
            x, y, ww, hh = w["rect"]
            print("%s=\"%d %d\"" % (wid.upper(), x + ww / 2, y + hh / 2))
            break
')"
for b in MENU_PLAY GAMEOVER_MENU MENU_OPTIONS OPTIONS_TITLE DEBUG_TEST_BTN; do
  [ -n "${!b:-}" ] || { echo "the driver did not report the button $b"; exit 1; }
done

OUT="$E2E_TMP/out.raw"
start_xvfb
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT" "$APP/velvetcrawl" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }
# The window comes up before the sound device opens.
for i in $(seq 1 100); do [ -f "$OUT" ] && break; sleep 0.1; done
[ -f "$OUT" ] || { echo "no sound output: the audio device did not open"; exit 1; }

# Seconds of sound written so far (44.1 kHz, 16-bit stereo).
written() { python3 -c "import os, sys; print(os.path.getsize(sys.argv[1]) / 176400)" "$OUT"; }
# Waits until the output holds at least this many seconds.
wait_written() {
  local i
  for i in $(seq 1 200); do
    python3 -c "import sys; sys.exit(float(sys.argv[1]) < float(sys.argv[2]))" "$(written)" "$1" &&
      return 0
    sleep 0.05
  done
  echo "the sound output stopped growing"
  exit 1
}
# A time in the output, in seconds from the mark MARK.
at() { python3 -c "print(round($MARK + $1, 3))"; }
# The RMS level in dB ("-inf" for silence) of the output from START for DUR seconds, only the
# band BAND (Hz, "low-high") when one is given.
level() {
  # The filter runs from the file's start, so that the cut at START adds no click to the band.
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT" -n ${3:+sinc -a 120 -t 20 "$3"} trim "$1" "$2" \
    stats 2>&1 |
    awk '$1 == "RMS" && $2 == "lev" { print $4 }'
}
# Fails unless LOW <= the level <= HIGH (either may be "-inf"); sets LAST to the level.
expect() {
  local what="$1" start="$2" dur="$3" band="$4" low="$5" high="$6"
  LAST=$(level "$start" "$dur" "$band")
  echo "$what: $LAST dB (from $start s for $dur s${band:+, $band Hz})"
  python3 -c "import sys; v, lo, hi = map(float, sys.argv[1:]); sys.exit(not lo <= v <= hi)" \
    "$LAST" "$low" "$high" || { echo "$what: expected from $low to $high dB"; exit 1; }
}
click() { xdotool mousemove --window "$WID" $1 click 1; }

# 1. The menu music from the start: the tone at 0.5, the volume option's 80 % and the mixer's
# headroom give about -14.5 dB.
wait_written 1.5
expect "menu music" 0.5 0.8 "$ALL_BANDS" -20 -9

# 2. Play: the menu music stops, the game music (20 dB softer) plays; the snake runs into the
# wall about 1.8 s later and the game-over panel is silent.
MARK=$(written)
click "$MENU_PLAY"
wait_written "$(at 3.6)"
expect "menu music before Play" "$(at -0.8)" 0.6 "$ALL_BANDS" -20 -9
expect "game music after Play" "$(at 0.4)" 0.8 "$ALL_BANDS" -45 -25
expect "  of which the menu tone" "$(at 0.4)" 0.8 "$MENU_BAND" -inf -70
expect "silence after the game's end" "$(at 2.6)" 0.8 "$ALL_BANDS" -inf -80

# 3. The game-over panel's Menu button brings the menu music back.
MARK=$(written)
click "$GAMEOVER_MENU"
wait_written "$(at 1.2)"
expect "menu music again" "$(at 0.4)" 0.6 "$MENU_BAND" -20 -9

# 4. The developer screen's test game: a mouse at once, and the cross-fade towards its theme.
click "$MENU_OPTIONS"
sleep 0.3
click "$OPTIONS_TITLE"
click "$OPTIONS_TITLE"
click "$OPTIONS_TITLE"
sleep 0.3
MARK=$(written)
click "$DEBUG_TEST_BTN"
xdotool key --window "$WID" Up  # heading up the snake lives long enough to hear the fade out
wait_written "$(at 2.0)"
# The game theme falls and the mouse theme rises, window by window: each moves about 27 dB every
# 0.4 s along its straight line in dB. (The gain steps of the fade itself leave a floor near
# -70 dB in the other band, so the game theme's last window is only checked against that.)
rises() {
  python3 -c "import sys; a, b = map(float, sys.argv[1:]); sys.exit(not b > a + 10)" "$1" "$2"
}
expect "game theme at +0.1 s" "$(at 0.1)" 0.2 "$GAME_BAND" -60 -30
GAME_1=$LAST
expect "mouse theme at +0.1 s" "$(at 0.1)" 0.2 "$MOUSE_BAND" -inf -60
MOUSE_1=$LAST
expect "game theme at +0.5 s" "$(at 0.5)" 0.2 "$GAME_BAND" -inf -40
GAME_2=$LAST
expect "mouse theme at +0.5 s" "$(at 0.5)" 0.2 "$MOUSE_BAND" -70 -35
MOUSE_2=$LAST
expect "game theme at +0.9 s" "$(at 0.9)" 0.2 "$GAME_BAND" -inf -60
expect "mouse theme at +0.9 s" "$(at 0.9)" 0.2 "$MOUSE_BAND" -40 -15
MOUSE_3=$LAST
rises "$GAME_2" "$GAME_1" || { echo "the game theme did not fade out"; exit 1; }
rises "$MOUSE_1" "$MOUSE_2" && rises "$MOUSE_2" "$MOUSE_3" ||
  { echo "the mouse theme did not fade in"; exit 1; }
# After 1.2 s the fade is over: the mouse theme at full level, the game theme stopped.
expect "mouse theme after the fade" "$(at 1.4)" 0.4 "$MOUSE_BAND" -20 -9
expect "game theme after the fade" "$(at 1.4)" 0.4 "$GAME_BAND" -inf -90
echo "audio output test passed"
