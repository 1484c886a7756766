#!/usr/bin/env bash
# The Windows build, end to end, under Wine in Xvfb: ./windows makes the zip (and the tests of the
# Windows file store and the gamepads, run first), the test unpacks it and checks what is in it
# (the .exe a windowed program with the snake icon and no DLL beyond Windows' own, the data, the
# fonts, a licence for everything shipped), then plays as a player
# would: it starts the .exe from an unrelated folder, finds the menu drawn as the Linux build
# draws it, plays a game by keys into the wall and saves the record, starts the .exe again and
# finds the record on the scores screen, and imports a sample track through the clipboard. The
# track editor comes along: vc-editor.exe, a windowed program with the snake icon like the game's,
# opens its window from the unpacked folder.
#
#   tests/windows/run.sh VC_DRIVER     (the Linux build's vc-driver draws the expected pictures)
#
# Where Wine or the cross compiler cannot be installed the test says so and skips. Every run
# starts from a new Wine prefix (build/wine-test), so nothing carries over from an earlier one.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
DRIVER="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source "$ROOT/scripts/deps.sh"
source "$ROOT/tests/e2e/lib.bash"

if ! ensure_packages wine64 wine gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
  icoutils xclip unzip xvfb xdotool x11-utils imagemagick >/dev/null; then
  echo "windows test: skipped: Wine or the mingw-w64 cross compiler cannot be installed here"
  exit 0
fi

fail() { echo "windows test: $*"; exit 1; }

"$ROOT/windows" tests >/dev/null || fail "./windows tests failed"
ZIP="$ROOT/dist/velvetcrawl-windows-x64.zip"
[ -f "$ZIP" ] || fail "no $ZIP"

E2E_TMP=$(mktemp -d)
WINE_PIDS=()
cleanup() {
  local pid
  for pid in "${WINE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${CLIP_PID:-}" ]; then kill "$CLIP_PID" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  cleanup_e2e
}
trap cleanup EXIT

# --- the zip -----------------------------------------------------------------------------------
# Unpacked where a player's folder may well be: under a name with spaces and letters beyond ASCII
# (and beyond any ANSI code page), which the game must still find its data and fonts in.
unzip -q "$ZIP" -d "$E2E_TMP/Jogos e 游戏"
GAME_DIR="$E2E_TMP/Jogos e 游戏/velvetcrawl"
EXE="$GAME_DIR/velvetcrawl.exe"
[ -f "$EXE" ] || fail "the zip holds no velvetcrawl/velvetcrawl.exe"
EDITOR_EXE="$GAME_DIR/vc-editor.exe"
[ -f "$EDITOR_EXE" ] || fail "the zip holds no velvetcrawl/vc-editor.exe"
# Every DLL each .exe imports must come with Windows: the zip carries none.
SYSTEM_DLLS="advapi32 cfgmgr32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 shlwapi"
SYSTEM_DLLS+=" user32 version winmm"
for exe in "$EXE" "$EDITOR_EXE"; do
  name=$(basename "$exe")
  PE_HEADERS=$(x86_64-w64-mingw32-objdump -p "$exe")
  grep -q 'Subsystem.*(Windows GUI)' <<<"$PE_HEADERS" ||
    fail "$name is not a windowed program (a console would open beside it)"
  for dll in $(awk '/DLL Name:/ {print tolower($3)}' <<<"$PE_HEADERS"); do
    [[ " $SYSTEM_DLLS " == *" ${dll%.dll} "* ]] || fail "$name needs $dll, which Windows does not have"
  done
  # The icon Explorer shows: the snake, in the sizes of packaging/icons/velvetcrawl.ico.
  wrestool -x -t 14 "$exe" >"$E2E_TMP/exe.ico" 2>/dev/null || fail "$name has no icon"
  [ "$(identify -format '%wx%h ' "$E2E_TMP/exe.ico")" = \
    "$(identify -format '%wx%h ' "$ROOT/packaging/icons/velvetcrawl.ico")" ] ||
    fail "$name's icon is not packaging/icons/velvetcrawl.ico"
done
[ -z "$(find "$GAME_DIR" -iname '*.dll')" ] || fail "the zip carries DLLs: $(find "$GAME_DIR" -iname '*.dll')"
diff -r "$ROOT/assets" "$GAME_DIR/assets" >/dev/null || fail "assets/ in the zip differs from the source's"
cmp -s "$ROOT/locale/i18n.csv" "$GAME_DIR/locale/i18n.csv" || fail "the string table is not in the zip"
for t in "$ROOT"/tracks/samples/*.txt; do
  cmp -s "$t" "$GAME_DIR/tracks/$(basename "$t")" || fail "the sample track $(basename "$t") is not in the zip"
done
for f in NotoSansCJK-SC-subset.otf NotoSansCJK-JP-subset.otf DejaVuSans.ttf; do
  [ -s "$GAME_DIR/fonts/$f" ] || fail "the font $f is not in the zip"
done
# A licence for the game, each library linked in, each font and the compiler's runtime.
for l in velvetcrawl zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image \
  mpg123 libunibreak fmt nlohmann-json fonts-noto-cjk fonts-dejavu \
  mingw-w64-runtime gcc-runtime; do
  [ -s "$GAME_DIR/licences/$l.txt" ] || fail "no licence for $l in the zip"
done

# --- Wine --------------------------------------------------------------------------------------
export WINEPREFIX="$ROOT/build/wine-test" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko to offer: the game needs neither, and the offer would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
rm -rf "$WINEPREFIX"
start_xvfb
wineboot -i >"$E2E_TMP/wineboot.log" 2>&1 || { cat "$E2E_TMP/wineboot.log"; fail "wineboot failed"; }
wineserver -w
# The tests of what the Windows build does its own way (the file store, in Windows' file system;
# the gamepads, through the SDL that ./windows builds).
wine "$ROOT/build/windows/vc-win-tests.exe" >"$E2E_TMP/win-tests.log" 2>&1 ||
  { cat "$E2E_TMP/win-tests.log"; fail "vc-win-tests.exe failed"; }
grep -E '^\[  (PASSED|FAILED)  \]' "$E2E_TMP/win-tests.log" | sed 's/^/vc-win-tests.exe: /'
DATA="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/velvetcrawl"
mkdir -p "$DATA" "$E2E_TMP/elsewhere"
# The levels option on: a game that ends with no point still makes a level record.
echo '{"levels_enabled": true}' >"$DATA/options.json"

start_game() {
  (cd "$E2E_TMP/elsewhere" && exec wine "$EXE") >>"$E2E_TMP/game.log" 2>&1 &
  WINE_PIDS+=($!)
  GAME=$!
  local i
  for i in $(seq 1 300); do
    WID=$(xdotool search --onlyvisible --name "^Velvet Crawl$" 2>/dev/null | head -n 1 || true)
    # The pointer starts in the screen's middle, on a button: it goes to the window's top left
    # corner, where no button lies, so that no button shows the mouse in the pictures compared.
    [ -n "$WID" ] && { xdotool mousemove --window "$WID" 4 4; return 0; }
    kill -0 "$GAME" 2>/dev/null || { cat "$E2E_TMP/game.log"; fail "the game ended before its window showed"; }
    sleep 0.2
  done
  cat "$E2E_TMP/game.log"
  fail "the game's window never appeared"
}

stop_game() {
  kill "$GAME" 2>/dev/null || true
  wait "$GAME" 2>/dev/null || true
  local i
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Velvet Crawl$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
}

# The pixels of the window that differ from a picture by more than a trace of antialiasing.
differing() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true; }
# Waits (up to a limit) until the window shows the picture; fails with the last count otherwise.
# The fonts are those Linux draws with, hinted alike: a few stray pixels at most.
TOLERANCE=400
wait_picture() {
  local what=$1 expected=$2 i last=""
  for i in $(seq 1 75); do
    if import -window "$WID" "$E2E_TMP/window.png" 2>/dev/null; then
      last=$(differing "$E2E_TMP/window.png" "$expected")
      if [[ "$last" =~ ^[0-9]+$ ]] && [ "$last" -le "$TOLERANCE" ]; then
        echo "$what: the window matches the Linux build's picture ($last pixels differ)"
        return 0
      fi
    fi
    sleep 0.2
  done
  cp "$E2E_TMP/window.png" "$ROOT/build/windows-test-last.png" 2>/dev/null || true
  fail "$what: the window does not show the Linux build's picture ($last pixels differ; build/windows-test-last.png)"
}

# The Linux build's pictures and the widgets' places, drawn by the driver from a data folder.
driver() { "$DRIVER" --size 720x1280 "$@"; }
center_of() {  # center_of ID [DRIVER_ARGS...] < commands leading to the screen
  local id=$1
  shift
  { cat; echo '{"cmd":"screen"}'; } | driver "$@" | tail -n 1 | python3 -c '
import json, sys
for w in json.loads(sys.stdin.readline())["widgets"]:
    if w["id"] == sys.argv[1]:
        x, y, ww, hh = w["rect"]
        print(int(x + ww / 2), int(y + hh / 2))
        break' "$id"
}
click() {  # click "X Y"
  [ -n "$1" ] || fail "the driver did not report a widget to click"
  xdotool mousemove --window "$WID" $1 click 1
  xdotool mousemove --window "$WID" 4 4  # off the buttons: the next picture shows none lit
}

# --- the first start: the menu, a game, a record -------------------------------------------------
mkdir -p "$E2E_TMP/ref-data"
cp "$DATA/options.json" "$E2E_TMP/ref-data/"
echo '{"cmd":"screenshot","path":"'"$E2E_TMP/menu.png"'"}' | driver --data-dir "$E2E_TMP/ref-data" >/dev/null
echo '{"locale":"fr_FR","levels_enabled":true}' >"$E2E_TMP/ref-data/options.json"
echo '{"cmd":"screenshot","path":"'"$E2E_TMP/menu-fr.png"'"}' | driver --data-dir "$E2E_TMP/ref-data" >/dev/null
[ "$(differing "$E2E_TMP/menu.png" "$E2E_TMP/menu-fr.png")" -gt $((TOLERANCE * 10)) ] ||
  fail "the menu's texts in another language differ in too few pixels for the check below to see a text"

start_game
wait_picture "the menu" "$E2E_TMP/menu.png"
# The window carries the snake icon (Wine passes it on as _NET_WM_ICON).
ICON=""
for i in $(seq 1 50); do
  ICON=$(xprop -id "$WID" -notype _NET_WM_ICON 2>&1 || true)
  ICON=${ICON%%$'\n'*}
  grep -Eq "Icon \([1-9][0-9]* x [1-9][0-9]*\)" <<<"$ICON" && break
  sleep 0.1
done
grep -Eq "Icon \([1-9][0-9]* x [1-9][0-9]*\)" <<<"$ICON" || fail "the window has no icon: $ICON"

# Play, then Up: from row 15 the snake runs into the top wall (or an obstacle on the way).
PLAY=$(center_of menu_play </dev/null)
LAST=""
board() {
  import -window "$WID" "$E2E_TMP/shot.png" 2>/dev/null || return 1
  LAST=$(python3 "$ROOT/tests/e2e/board_cells.py" "$E2E_TMP/shot.png" 24 130)
  python3 -c "import json,sys; d=json.loads(sys.argv[1]); sys.exit(0 if ($1) else 1)" "$LAST"
}
started=0
for i in $(seq 1 5); do
  click "$PLAY"
  for j in $(seq 1 10); do
    if board 'len(d["cells"]["head"]) == 1 and d["cells"]["head"][0][1] == 15'; then started=1; break; fi
    sleep 0.2
  done
  [ "$started" = 1 ] && break
done
[ "$started" = 1 ] || fail "Play started no game; last board: $LAST"
xdotool key --window "$WID" Up 2>/dev/null
died=0
for i in $(seq 1 60); do
  if board 'not d["cells"]["head"]'; then died=1; break; fi
  sleep 0.2
done
[ "$died" = 1 ] || fail "the snake never died; last board: $LAST"
echo "a game: started, turned up and ended"

# The record prompt has the name field focused: type a name, Enter saves it.
sleep 0.5
# Typed through the X server's test extension, as a keyboard types: Wine takes the Shift of a
# sent key event for none.
xdotool windowfocus "$WID" 2>/dev/null || true
xdotool type --delay 50 "Wine" 2>/dev/null
xdotool key Return 2>/dev/null
saved=""
for i in $(seq 1 50); do
  saved=$(python3 -c '
import json, sys
try:
    d = json.load(open(sys.argv[1], encoding="utf-8"))
except Exception:
    sys.exit(1)
names = [e.get("name") for e in d.get("level_scores", [])]
sys.exit(0 if names == ["Wine"] else 1)' "$DATA/highscores.json" && echo yes || true)
  [ "$saved" = yes ] && break
  sleep 0.2
done
import -window "$WID" "$ROOT/build/windows-test-last.png" 2>/dev/null || true
[ "$saved" = yes ] || fail "no record named Wine in %APPDATA%\\velvetcrawl\\highscores.json"
echo "the record: saved in %APPDATA%\\velvetcrawl\\highscores.json"
stop_game

# --- the second start: the record on the scores screen, a track from the clipboard --------------
rm -rf "$E2E_TMP/ref-data" "$E2E_TMP/ref-empty" && mkdir -p "$E2E_TMP/ref-data" "$E2E_TMP/ref-empty"
cp "$DATA"/*.json "$E2E_TMP/ref-data/"
cp "$DATA/options.json" "$E2E_TMP/ref-empty/"
scores_picture() {
  printf '%s\n' '{"cmd":"press","id":"menu_scores"}' \
    '{"cmd":"screenshot","path":"'"$2"'"}' | driver --data-dir "$1" >/dev/null
}
scores_picture "$E2E_TMP/ref-data" "$E2E_TMP/scores.png"
scores_picture "$E2E_TMP/ref-empty" "$E2E_TMP/scores-empty.png"
[ "$(differing "$E2E_TMP/scores.png" "$E2E_TMP/scores-empty.png")" -gt "$TOLERANCE" ] ||
  fail "the scores screen with and without the record look alike: the check below could not tell"

start_game
wait_picture "the menu after a new start" "$E2E_TMP/menu.png"
click "$(center_of menu_scores </dev/null)"
wait_picture "the scores screen with the record" "$E2E_TMP/scores.png"

# The sample track's code on the clipboard, as a player copies it from the .txt file.
xclip -quiet -selection clipboard -i "$GAME_DIR/tracks/garden_paths.txt" >/dev/null 2>&1 &
CLIP_PID=$!
click "$(center_of btn_back <<<'{"cmd":"press","id":"menu_scores"}')"
wait_picture "the menu again" "$E2E_TMP/menu.png"
click "$(center_of menu_tracks </dev/null)"
sleep 0.5
click "$(center_of tracks_import_new <<<'{"cmd":"press","id":"menu_tracks"}')"
sleep 0.5
TO_IMPORT=$(printf '%s\n' '{"cmd":"press","id":"menu_tracks"}' '{"cmd":"press","id":"tracks_import_new"}')
click "$(center_of track_import_paste <<<"$TO_IMPORT")"
sleep 0.5
click "$(center_of track_import_validate <<<"$TO_IMPORT")"
imported=""
for i in $(seq 1 50); do
  imported=$(python3 -c '
import json, sys
try:
    d = json.load(open(sys.argv[1], encoding="utf-8"))
except Exception:
    sys.exit(1)
names = [t.get("name") for t in d.get("tracks", [])]
sys.exit(0 if names == ["Garden Paths"] else 1)' "$DATA/tracks.json" && echo yes || true)
  [ "$imported" = yes ] && break
  sleep 0.2
done
[ "$imported" = yes ] || fail "the pasted track is not in %APPDATA%\\velvetcrawl\\tracks.json"
echo "the track: pasted from the clipboard and imported"
stop_game
[ ! -s "$E2E_TMP/game.log" ] || { cat "$E2E_TMP/game.log"; fail "the game or Wine wrote to the terminal"; }

# --- the track editor ----------------------------------------------------------------------------
# Started from another folder, it finds its data beside it: its window bears the title of the
# zip's string table.
EDITOR_TITLE=$(python3 -c '
import csv, sys
for row in csv.reader(open(sys.argv[1], encoding="utf-8", newline="")):
    if row and row[0] == "editor_window_title":
        print(row[1])
        break' "$GAME_DIR/locale/i18n.csv")
[ -n "$EDITOR_TITLE" ] || fail "the zip's string table has no editor_window_title"
(cd "$E2E_TMP/elsewhere" && exec wine "$EDITOR_EXE") >>"$E2E_TMP/editor.log" 2>&1 &
WINE_PIDS+=($!)
EDITOR=$!
EDITOR_WID=""
for i in $(seq 1 300); do
  EDITOR_WID=$(xdotool search --onlyvisible --name "^$EDITOR_TITLE\$" 2>/dev/null | head -n 1 || true)
  [ -n "$EDITOR_WID" ] && break
  kill -0 "$EDITOR" 2>/dev/null || { cat "$E2E_TMP/editor.log"; fail "the editor ended before its window showed"; }
  sleep 0.2
done
[ -n "$EDITOR_WID" ] || { cat "$E2E_TMP/editor.log"; fail "the editor's window never appeared"; }
echo "the editor: vc-editor.exe opened its window \"$EDITOR_TITLE\""
kill "$EDITOR" 2>/dev/null || true
wait "$EDITOR" 2>/dev/null || true
[ ! -s "$E2E_TMP/editor.log" ] || { cat "$E2E_TMP/editor.log"; fail "the editor or Wine wrote to the terminal"; }
echo "windows test passed"
