#!/bin/bash
# vc-driver's protocol end to end: a scripted session through the driver's stdin, checked answer
# by answer: a game starts and moves, input queues turns, bad commands are refused without effect,
# set and call work, the screenshot shows the board, and a seed replays the same game. Then the
# widget side: the menu's widgets listed and pressed, the language button cycling through every
# locale and saving each, text typed into a focused field. Last the data side: the data files as
# the driver reads them, the track code decoder on its own, and a sample track imported through
# the screens and played.
# Usage: driver_protocol.sh GAME_BINARY VC_DRIVER
set -euo pipefail
exec /usr/bin/python3 - "$2" "$(cd "$(dirname "$0")/../.." && pwd)" <<'PY'
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

DRIVER = sys.argv[1]
SAMPLES = os.path.join(sys.argv[2], "tracks", "samples")
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(commands, *args, env=None):
    """Feeds one JSON line per command; returns the answers and the exit code."""
    lines = [c if isinstance(c, str) else json.dumps(c) for c in commands]
    p = subprocess.run([DRIVER, *args], input="\n".join(lines) + "\n", capture_output=True,
                       text=True, env=env)
    return [json.loads(line) for line in p.stdout.splitlines()], p.returncode


class Session:
    """One driver process answering command by command, so files can be read in between."""

    def __init__(self, *args):
        self.p = subprocess.Popen([DRIVER, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True)

    def send(self, command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        return json.loads(line) if line else {}

    def close(self):
        self.p.stdin.close()
        return self.p.wait()


def read_png(path):
    """Width, height and a pixel reader (r, g, b) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    if depth != 8 or ctype not in (2, 6):
        raise ValueError(f"unexpected PNG kind: depth {depth}, colour type {ctype}")
    bpp = 3 if ctype == 2 else 4
    raw, stride, rows = zlib.decompress(idat), w * bpp, []
    prev = bytearray(stride)
    for y in range(h):
        start = y * (stride + 1)
        f, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


def rgb(r, g, b):
    return tuple(round(v * 255) for v in (r, g, b))


work = tempfile.mkdtemp(prefix="vc-driver-test-")
shot = os.path.join(work, "board.png")
BAD = {
    "unknown command": {"cmd": "fly"},
    "bad JSON": "this is not json",
    "not an object": "[1, 2]",
    "negative advance": {"cmd": "advance", "seconds": -1},
    "advance by a text": {"cmd": "advance", "seconds": "soon"},
    "unknown key": {"cmd": "key", "key": "sideways"},
    "unknown touch action": {"cmd": "touch", "action": "poke", "pos": [1, 2]},
    "set with a wrong kind": {"cmd": "set", "score": "ten"},
    "set with one bad field of two": {"cmd": "set", "score": 5, "snake": [[1, 2, 3]]},
    "set of a diagonal direction": {"cmd": "set", "direction": [1, 1]},
    "set of a read-only field": {"cmd": "set", "game_over": True},
    "call of an unknown op": {"cmd": "call", "op": "_no_such_op"},
    "call with too few args": {"cmd": "call", "op": "_set_direction", "args": []},
    "call with a wrong kind": {"cmd": "call", "op": "_set_direction", "args": ["up"]},
    "set of a wide level above 2": {"cmd": "set", "wide_level": 3},
    "set of an unknown power fruit": {"cmd": "set", "power_fruit": {"pos": [1, 1], "type": "red"}},
    "decode without a text": {"cmd": "decode"},
    "press of a hidden widget": {"cmd": "press", "id": "gameover_play_again"},
    "press of an unknown widget": {"cmd": "press", "id": "no_such_widget"},
    "type with nothing focused": {"cmd": "type", "text": "abc"},
    "two names for one command": {"cmd": "state", "command": "quit"},
}
session = [
    {"command": "state"},                                          # 0
    {"cmd": "call", "op": "_on_start_game_pressed"},               # 1
    {"cmd": "state"},                                              # 2
    {"cmd": "advance", "seconds": 0.16},                           # 3
    {"cmd": "state"},                                              # 4
    {"cmd": "key", "key": "up"},                                   # 5
    {"cmd": "state"},                                              # 6
    *BAD.values(),                                                 # 7 ...
    {"cmd": "state"},
    {"cmd": "set", "score": 7, "food_list": [{"pos": [0, 0], "age": 2.5}]},
    {"cmd": "state"},
    {"cmd": "call", "op": "_distance_to_wall", "args": [[10, 15], [1, 0]]},
    {"cmd": "call", "op": "_astar_path", "args": [[0, 0], [2, 0], [[1, 0]]]},
    {"cmd": "swipe", "from": [360, 640], "to": [200, 640]},
    {"cmd": "state"},
    {"cmd": "advance", "seconds": 0.02},
    {"cmd": "state"},
    {"cmd": "screenshot", "path": shot},
    {"cmd": "screenshot", "path": os.path.join(work, "no-such-folder", "board.png")},
    {"cmd": "clipboard", "text": "a track code"},
    {"cmd": "clipboard"},
    {"cmd": "resize", "size": [2275, 1280]},
    {"cmd": "state"},
    {"cmd": "quit"},
    {"cmd": "state"},
]
ARGS = ["--seed", "7", "--unix-time", "1700000000"]
answers, rc = run(session, *ARGS)
check(rc == 0, f"quit exits 0, got {rc}")
check(len(answers) == len(session) - 1, f"one answer per line up to quit, got {len(answers)}")
answers += [{}] * (len(session) - len(answers))
a = iter(answers)

menu = next(a)["state"]
check(menu["app_state"] == "MENU" and menu["snake"] == [], "start-up ends on the menu")
check(menu["time"] == 0 and menu["unix_time"] == 1700000000,
      "the clocks start at 0 and --unix-time")
check(next(a)["ok"], "_on_start_game_pressed is callable")
started = next(a)["state"]
check(started["app_state"] == "PLAYING", "the game screen shows")
check(started["snake"] == [[9, 15], [8, 15], [7, 15]], f"classic snake, got {started['snake']}")
check(started["timers"]["move_timer"]["running"], "the movement timer runs")
check(len(started["food_list"]) == started["food_count"], "the board is filled with fruit")
check(next(a).get("time") == 0.16, "advance answers the virtual time")
moved = next(a)["state"]
check(moved["snake"] == [[10, 15], [9, 15], [8, 15]], f"one step right, got {moved['snake']}")
check(next(a)["ok"], "a key press is taken")
turned = next(a)["state"]
check(turned["direction_queue"] == [[0, -1]] and turned["direction"] == [1, 0],
      "the up key queues a turn for the next tick")

for what in BAD:
    ans = next(a)
    check(ans.get("ok") is False and isinstance(ans.get("error"), str) and ans["error"],
          f"{what} is refused with an error, got {ans}")
check(next(a).get("state") == turned, "refused commands change nothing")

check(next(a)["ok"], "set of valid fields")
after_set = next(a)["state"]
check(after_set["score"] == 7, "set writes the score")
food = after_set["food_list"]
check(len(food) == 1 and food[0]["pos"] == [0, 0] and abs(food[0]["age"] - 2.5) < 1e-9,
      f"set places fruit with its age, got {food}")
check(next(a).get("result") == 9, "_distance_to_wall from (10, 15) to the right")
path = next(a).get("result", [])
check(len(path) == 5 and path[0] == [0, 0] and path[-1] == [2, 0] and [1, 0] not in path
      and all(abs(p[0] - q[0]) + abs(p[1] - q[1]) == 1 for p, q in zip(path, path[1:])),
      f"_astar_path goes around the blocked cell, got {path}")
check(next(a)["ok"], "swipe")
check(next(a)["state"]["direction_queue"] == [[0, -1], [-1, 0]], "a left swipe queues left")

check(abs(next(a).get("time", 0) - 0.18) < 1e-9, "a frame later the board is drawn")
drawn = next(a)["state"]
check(next(a)["ok"], "screenshot")
check(next(a).get("ok") is False, "a screenshot into a missing folder is refused")
try:
    w, h, pixel = read_png(shot)
    check((w, h) == (720, 1280), f"the screenshot has the window's size, got {w}x{h}")
    ox, oy = drawn["board_offset"]
    hx, hy = drawn["snake"][0]
    centre = lambda x, y: (int(ox + 34 * x + 17), int(oy + 34 * y + 17))
    check(pixel(*centre(hx, hy)) == rgb(0.35, 0.85, 0.4), "the head's cell has the head colour")
    check(pixel(*centre(5, 5)) == rgb(0.13, 0.13, 0.16), "an empty cell has the board colour")
    check(pixel(5, 5) == rgb(0.07, 0.07, 0.09), "outside the board is the window background")
except (OSError, ValueError, KeyError) as e:
    check(False, f"the screenshot can be read: {e}")

check(next(a).get("text") == "a track code", "clipboard sets the text")
check(next(a).get("text") == "a track code", "clipboard reads the text back")
check(next(a)["ok"], "resize")
check(next(a)["state"]["layout_mode"] == "DESKTOP", "a wide window lays out as a desktop")

# The same seed and commands replay the same game; another seed places other fruit. A run that
# ends with its input exits 0 and removes its temporary data folder.
again, _ = run(session, *ARGS)
check(again == answers[:len(again)] and len(again) == len(session) - 1,
      "the same seed and commands give the same answers")
tmp = tempfile.mkdtemp(dir=work)
other, rc = run(session[:3], "--seed", "8", "--unix-time", "1700000000",
                env=dict(os.environ, TMPDIR=tmp))
check(rc == 0, f"end of input exits 0, got {rc}")
check(len(other) == 3 and other[2]["state"]["food_list"] != started["food_list"],
      "another seed places other fruit")
check(os.listdir(tmp) == [], "the temporary data folder is removed at exit")

# The menu through its widgets: listed with their texts and rects, pressed as by a click.
menu_shot = os.path.join(work, "menu.png")
menu_session = [
    {"cmd": "screen"},
    {"cmd": "state"},
    {"cmd": "screenshot", "path": menu_shot},
    {"cmd": "press", "id": "menu_play"},
    {"cmd": "state"},
]
answers, rc = run(menu_session, *ARGS)
answers += [{}] * (len(menu_session) - len(answers))
widgets = answers[0].get("widgets", [])
play = [w for w in widgets if w.get("id") == "menu_play"]
check(len(play) == 1 and play[0]["text"] == "Play" and play[0]["type"] == "Button"
      and play[0]["enabled"], f"the menu lists its play button, got {play}")
x, y, w, h = play[0]["rect"] if play else (0, 0, 0, 0)
check(w > 0 and h > 0 and x >= 0 and y >= 0 and x + w <= 720 and y + h <= 1280,
      f"the play button lies inside the window, got {[x, y, w, h]}")
check(not any(w.get("id") == "gameover_play_again" for w in widgets),
      "hidden widgets are not listed")
on_menu = answers[1].get("state", {})
check(on_menu.get("hud", {}).get("score_label", {}).get("visible") is False,
      "the score label is hidden on the menu")
try:
    _, _, pixel = read_png(menu_shot)
    check(pixel(int(x + 4), int(y + 4)) != pixel(5, 5),
          "the screenshot shows the widgets over the background")
except (OSError, ValueError) as e:
    check(False, f"the menu screenshot can be read: {e}")
check(answers[3].get("ok") is True, f"press menu_play, got {answers[3]}")
playing = answers[4].get("state", {})
check(playing.get("app_state") == "PLAYING", "pressing the play button starts a game")
check(playing.get("hud", {}).get("score_label", {}).get("visible") is True,
      "the score label shows in a game")

# Each press of the language button moves to the next locale and saves it; seven come back.
data = tempfile.mkdtemp(dir=work)
s = Session("--data-dir", data, *ARGS)
seen = []
for _ in range(7):
    ans = s.send({"cmd": "press", "id": "menu_language"})
    state = s.send({"cmd": "state"}).get("state", {})
    files = s.send({"cmd": "files"}).get("files", {})
    try:
        text = open(os.path.join(data, "options.json")).read()
        saved = json.loads(text).get("locale")
    except (OSError, ValueError):
        text = saved = None
    check(ans.get("ok") is True and saved == state.get("locale"),
          f"press {len(seen) + 1} of the language button: {ans}, locale {state.get('locale')}, "
          f"saved {saved}")
    check(text is not None and files.get("options.json") == text,
          f"files shows the options just saved, got {files}")
    check("highscores.json" in files and files["highscores.json"] is None,
          f"files gives null for a file never written, got {files}")
    seen.append(state.get("locale"))
check(seen[-1] == "en" and len(set(seen)) == 7, f"seven presses visit every locale, got {seen}")

# A handler called directly has its rebuild done before the next command, as after an event.
s.send({"cmd": "call", "op": "_on_language_pressed"})
rebuilt = [w for w in s.send({"cmd": "screen"}).get("widgets", []) if w["id"] == "menu_play"]
check(rebuilt and rebuilt[0]["text"] != "Play",
      f"the menu is rebuilt in the new language, got {rebuilt}")

# Text reaches the field that has focus: a typed key once, then a typed text.
s.send({"cmd": "call", "op": "_set_screen", "args": ["TRACK_IMPORT"]})
typed = [s.send({"cmd": "press", "id": "track_code_field"}), s.send({"cmd": "key", "key": "x"}),
         s.send({"cmd": "type", "text": "yz"})]
field = [w for w in s.send({"cmd": "screen"}).get("widgets", []) if w["id"] == "track_code_field"]
check(all(a.get("ok") for a in typed) and field and field[0]["text"] == "xyz",
      f"a key and a text typed into the focused field, got {typed} {field}")
check(s.close() == 0, "the driver ends with its input")

# The decoder on its own: a sample code gives back the document it was made from, and a prefix
# with nothing after it gives the message the import screen would show.
sample_code = open(os.path.join(SAMPLES, "garden_paths.txt")).read()
sample_doc = json.load(open(os.path.join(SAMPLES, "garden_paths.json")))
answers, _ = run([{"cmd": "decode", "text": sample_code}, {"cmd": "decode", "text": "VCTRACK1:"}])
answers += [{}] * (2 - len(answers))
good, bad = (ans.get("decoded", {}) for ans in answers)
check(good.get("ok") is True and good.get("error") == "" and good.get("data") == sample_doc,
      f"a sample code decodes to its document, got {str(good)[:200]}")
check(bad.get("ok") is False and isinstance(bad.get("error"), str) and bad["error"]
      and bad.get("data", 0) is None, f"an empty code is refused with a message, got {bad}")

# A sample track imported through the screens joins the library and its file.
data = tempfile.mkdtemp(dir=work)
s = Session("--data-dir", data, *ARGS)
steps = [s.send({"cmd": "press", "id": "menu_tracks"}),
         s.send({"cmd": "press", "id": "tracks_import_new"}),
         s.send({"cmd": "clipboard", "text": sample_code}),
         s.send({"cmd": "press", "id": "track_import_paste"}),
         s.send({"cmd": "press", "id": "track_import_validate"})]
library = s.send({"cmd": "state"}).get("state", {}).get("imported_tracks")
stored = s.send({"cmd": "files"}).get("files", {}).get("tracks.json")
# Played, its first phase reads as play reads it: cells, and directions as unit cells.
track_id = (library or [{}])[0].get("id")
s.send({"cmd": "press", "id": f"track_open:{track_id}"})
s.send({"cmd": "press", "id": "btn_play"})
phase = s.send({"cmd": "call", "op": "_current_phase"}).get("result") or {}
first = sample_doc["phases"][0]
units = {"up": [0, -1], "down": [0, 1], "left": [-1, 0], "right": [1, 0]}
check(phase.get("obstacles") == first.get("obstacles", [])
      and phase.get("snake_start") == first["snake_start"]
      and phase.get("snake_start_dir") == units[first["snake_start_dir"]]
      and phase.get("food_points") == first.get("food_points", [])
      and phase.get("name") == first.get("name", ""),
      f"the playing phase is the sample's first, got {str(phase)[:200]}")
check(s.close() == 0, "the import session ends with its input")
check(all(ans.get("ok") for ans in steps), f"every step of the import is taken, got {steps}")
check(isinstance(library, list) and len(library) == 1
      and library[0].get("name") == sample_doc["track"]["name"]
      and library[0].get("phase_count") == len(sample_doc["phases"]) and library[0].get("id"),
      f"the imported track is listed, got {library}")
try:
    kept = json.loads(stored)["tracks"]
    check(len(kept) == 1 and library and kept[0]["id"] == library[0]["id"]
          and kept[0]["phases"] == sample_doc["phases"],
          f"tracks.json holds the imported track, got {stored[:200]}")
except (TypeError, ValueError, KeyError, IndexError) as e:
    check(False, f"files shows tracks.json after the import: {e}")

subprocess.run(["rm", "-rf", work])
for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
PY
