#!/usr/bin/env bash
# The track editor in a real window under Xvfb: a two-phase track built by mouse and keys (a drag
# of obstacles, the start, the name typed; a second phase painted and placed from the keyboard,
# a step undone and redone), its second phase test-played with the game's rules (the snake at its
# start, turned by an arrow key, then eating under autoplay; Escape back to editing), its code copied to the clipboard, and
# the code imported in the game through the clipboard: the game stores the same two phases. The
# controls are found with `vc-editor --layout`, which lays the window out with its own fonts.
set -euo pipefail
GAME="$1"
DRIVER="$2"
EDITOR="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$E2E_TMP/driver-data"
start_xvfb
"$EDITOR" --layout >"$E2E_TMP/layout.json"

"$EDITOR" >"$E2E_TMP/editor.log" 2>&1 &
GAME_PID=$!
EDITOR_WID=""
for i in $(seq 1 100); do
  EDITOR_WID=$(xdotool search --onlyvisible --name "track editor" 2>/dev/null | head -n 1) || true
  [ -n "$EDITOR_WID" ] && break
  sleep 0.1
done
[ -n "$EDITOR_WID" ] || { echo "the editor's window never appeared"; cat "$E2E_TMP/editor.log"; exit 1; }
sleep 0.5

python3 - "$EDITOR_WID" "$GAME" "$DRIVER" "$E2E_TMP" "$HERE" <<'PY'
import json
import os
import subprocess
import sys
import time

WID, GAME, DRIVER, TMP, HERE = sys.argv[1:6]
BOARD_X, BOARD_Y = 40, 30  # where the editor's board stands (its base size fits the screen)
layout = {w["id"]: w for w in map(json.loads, open(f"{TMP}/layout.json"))}


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def xdo(*args, wid=WID):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def centre(wid_id):
    x, y, w, h = layout[wid_id]["rect"]
    return int(x + w / 2), int(y + h / 2)


def click(wid_id):
    xdo("mousemove", "--window", WID, *centre(wid_id), "click", "1")
    time.sleep(0.15)


def cell(c):
    return BOARD_X + 34 * c[0] + 17, BOARD_Y + 34 * c[1] + 17


def drag(cells):
    xdo("mousemove", "--window", WID, *cell(cells[0]), "mousedown", "1")
    for c in cells[1:]:
        time.sleep(0.05)
        xdo("mousemove", "--window", WID, *cell(c))
    time.sleep(0.05)
    xdo("mouseup", "1")
    time.sleep(0.15)


def keys(*names):
    for k in names:
        xdo("key", "--window", WID, k)
        time.sleep(0.08)


def board(wid=WID):
    subprocess.run(["import", "-window", wid, f"{TMP}/shot.png"], check=True)
    out = subprocess.run([sys.executable, f"{HERE}/board_cells.py", f"{TMP}/shot.png",
                          str(BOARD_X), str(BOARD_Y)], capture_output=True, text=True, check=True)
    return json.loads(out.stdout)["cells"]


def wait_board(what, cond, limit=5.0):
    end = time.time() + limit
    while True:
        b = board()
        if cond(b):
            print(what + ":", json.dumps(b))
            return b
        if time.time() > end:
            fail(f"{what}: never seen; last board {json.dumps(b)}")
        time.sleep(0.2)


def cells_of(b, kind):
    return sorted(map(tuple, b[kind]))


# Phase 1 by mouse: a wall of obstacles dragged along row 5, the start at (4, 12), the name typed.
drag([(2, 5), (3, 5), (4, 5), (5, 5), (6, 5)])
click("editor_tool_start")
drag([(4, 12)])
click("editor_track_name")
xdo("type", "--delay", "40", "Garden walk")
wait_board("phase 1 drawn", lambda b: cells_of(b, "obstacle") == [(x, 5) for x in range(2, 7)]
           and b["head"] == [[4, 12]] and cells_of(b, "body") == [(2, 12), (3, 12)])

# Phase 2: added by its button; the board pressed once, then the keys paint and place.
click("editor_phase_add")
wait_board("phase 2 empty", lambda b: not b["obstacle"] and not b["head"])
click("editor_tool_obstacle")
drag([(10, 8)])                        # one obstacle by mouse; the board has the keys now
keys("Right", "space", "Right", "space")  # two more by the keyboard: (11, 8) and (12, 8)
keys("Right", "Return")               # and a fourth, (13, 8) ...
keys("ctrl+z")                         # ... taken back
wait_board("three obstacles after the undo",
           lambda b: cells_of(b, "obstacle") == [(10, 8), (11, 8), (12, 8)])
keys("ctrl+y")
wait_board("the fourth again after the redo",
           lambda b: cells_of(b, "obstacle") == [(10, 8), (11, 8), (12, 8), (13, 8)])
keys("Delete")
click("editor_tool_start")
keys(*["Down"] * 12, "Left", "Left", "Left", "space")  # the start at (10, 20)
keys("ctrl+shift+z")                   # nothing to redo: nothing changes
click("editor_direction")              # heading down
wait_board("phase 2 drawn", lambda b: cells_of(b, "obstacle") == [(10, 8), (11, 8), (12, 8)]
           and b["head"] == [[10, 20]] and cells_of(b, "body") == [(10, 18), (10, 19)])

# Test play of phase 2, which is selected: the snake heads down from its start; Right turns it.
click("editor_test_play")
wait_board("test play moves the snake", lambda b: b["head"] and b["head"][0][0] == 10
           and b["head"][0][1] > 20)
keys("Right")
wait_board("the arrow turned it", lambda b: b["head"] and b["head"][0][0] > 10)
# The pilot takes over (a new game if the snake already hit the wall) and eats: the snake grows.
click("editor_play_autoplay")
wait_board("autoplay eats", lambda b: len(b["body"]) >= 4, limit=20)
keys("Escape")
wait_board("back to editing phase 2", lambda b: b["head"] == [[10, 20]]
           and cells_of(b, "obstacle") == [(10, 8), (11, 8), (12, 8)])

# The code on the clipboard, then into the game through its import screen.
click("editor_copy_code")
time.sleep(0.3)
code = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                      text=True).stdout
if not code.startswith("VCTRACK1:"):
    fail(f"the clipboard holds no track code: {code[:80]!r}")
print("copied", code[:40] + "...")

game = subprocess.Popen([GAME], stdout=open(f"{TMP}/game.log", "w"), stderr=subprocess.STDOUT)
game_wid = ""
for _ in range(100):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velvet Crawl$"],
                           capture_output=True, text=True).stdout.split()
    if found:
        game_wid = found[0]
        break
    time.sleep(0.1)
if not game_wid:
    fail("the game's window never appeared")
time.sleep(0.5)

driver = subprocess.Popen([DRIVER, "--data-dir", f"{TMP}/driver-data", "--size", "720x1280"],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def ask(cmd):
    driver.stdin.write(json.dumps(cmd) + "\n")
    driver.stdin.flush()
    return json.loads(driver.stdout.readline())


def game_click(wid_id):
    widgets = {w["id"]: w for w in ask({"cmd": "screen"})["widgets"]}
    if wid_id not in widgets:
        fail(f"the game shows no {wid_id}")
    x, y, w, h = widgets[wid_id]["rect"]
    xdo("mousemove", "--window", game_wid, int(x + w / 2), int(y + h / 2), "click", "1")
    ask({"cmd": "press", "id": wid_id})  # the driver follows the same screens
    time.sleep(0.3)


for step in ("menu_tracks", "tracks_import_new", "track_import_paste", "track_import_validate"):
    game_click(step)

tracks_file = f"{os.environ['XDG_DATA_HOME']}/velvetcrawl/tracks.json"
for _ in range(50):
    if os.path.exists(tracks_file):
        break
    time.sleep(0.1)
else:
    fail("the game stored no track")
tracks = json.load(open(tracks_file))["tracks"]
if len(tracks) != 1 or tracks[0]["name"] != "Garden walk":
    fail(f"the game stored {json.dumps(tracks)[:200]}")
phases = tracks[0]["phases"]
if len(phases) != 2:
    fail(f"{len(phases)} phases imported")
if phases[0]["snake_start"] != [4, 12] or sorted(map(tuple, phases[0]["obstacles"])) != [
        (x, 5) for x in range(2, 7)]:
    fail(f"phase 1 came in as {phases[0]}")
if phases[1]["snake_start"] != [10, 20] or phases[1]["snake_start_dir"] != "down":
    fail(f"phase 2 came in as {phases[1]}")
print("imported in the game:", tracks[0]["name"], "with", len(phases), "phases")
driver.stdin.close()
driver.wait()
game.terminate()
game.wait()
PY
echo "editor window test passed"
