#!/usr/bin/env bash
# Makes the pictures of the README, docs/screenshots/*.png, with the headless driver: the menu, a
# game in the upright (PORTRAIT) and in the wide (DESKTOP) layout, power fruits at work, a sample
# track being played and the scores screen with a few records. Fixed seeds and clock, so the same
# build makes the same pictures; each is drawn at the game's own size and scaled down.
#
# Usage: tools/make_screenshots.sh [VC_DRIVER]
#   VC_DRIVER: the driver to use; build/test/vc-driver (made by ./test) unless given.
# Needs python3 and ImageMagick's convert.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DRIVER="${1:-$ROOT/build/test/vc-driver}"
[ -x "$DRIVER" ] || { echo "make_screenshots.sh: no driver at $DRIVER (./test builds it)" >&2; exit 1; }
for tool in python3 convert; do
  command -v "$tool" >/dev/null || { echo "make_screenshots.sh: needs $tool" >&2; exit 1; }
done
OUT="$ROOT/docs/screenshots"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

python3 - "$DRIVER" "$ROOT" "$TMP" <<'PY'
import json, os, subprocess, sys

DRIVER, ROOT, TMP = sys.argv[1:4]
UNIX_TIME = 1780000000  # a Wednesday noon (UTC): the records below fall on that day and week
DAY = 86400


class Session:
    """One driver run; every command must succeed."""

    def __init__(self, size="720x1280", seed=11, data_dir=None):
        args = [DRIVER, "--seed", str(seed), "--size", size, "--unix-time", str(UNIX_TIME),
                "--assets", ROOT]
        if data_dir:
            args += ["--data-dir", data_dir]
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def __call__(self, cmd, **args):
        args["cmd"] = cmd
        self.p.stdin.write(json.dumps(args) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            sys.exit(f"make_screenshots.sh: {json.dumps(args)} failed: {answer.get('error')}")
        return answer

    def state(self):
        return self("state")["state"]

    def shot(self, name):
        self("screenshot", path=os.path.join(TMP, name + ".png"))
        self("quit")
        self.p.wait()

    def options(self, *ids):
        self("press", id="menu_options")
        for i in ids:
            self("press", id=i)
        self("press", id="btn_back")

    def hand_back(self):
        """The player takes the snake back from autoplay."""
        self("set", auto_play=False)
        self("call", op="_update_autoplay_label")


def game_under_way(seconds, options, size="720x1280", first_seed=1):
    """A game that autoplay has steered for a while, alive and handed back to the player: the
    first seed whose game lives that long."""
    for seed in range(first_seed, first_seed + 50):
        s = Session(size=size, seed=seed)
        s.options(*options)
        s("press", id="menu_play")
        s("set", auto_play=True)
        s("advance", seconds=seconds)
        if not s.state()["game_over"]:
            s.hand_back()
            return s
        s("quit")
        s.p.wait()
    sys.exit("make_screenshots.sh: autoplay never lived long enough")


def free_cell_away_from(s, head):
    """A cell in the board's opposite quarter that nothing covers."""
    st = s.state()
    taken = {tuple(c) for c in st["snake"]} | {tuple(c) for c in st["obstacles"]}
    taken |= {tuple(f["pos"]) for f in st["food_list"]}
    xs = range(2, 8) if head[0] > 9 else range(12, 18)
    ys = range(3, 12) if head[1] > 14 else range(18, 27)
    return next([x, y] for y in ys for x in xs if (x, y) not in taken)


# The menu.
s = Session()
s.shot("menu")

# A classic game with power fruits, upright: the snake has grown a while, a power fruit lies out.
s = game_under_way(40, ["options_power_fruits"])
s("set", power_fruit={"pos": free_cell_away_from(s, s.state()["snake"][0]), "type": "yellow"})
s("call", op="_request_redraw")
s("advance", seconds=0.02)
s.shot("game_portrait")

# Power fruits at work: the wide snake in ghost mode (its rainbow passes through everything, walls
# too), and the next power fruit waiting on the board.
s = game_under_way(30, ["options_power_fruits", "options_wide_fruit"], first_seed=20)
s("call", op="_eat_power_fruit", args=["blink"])
s("call", op="_eat_power_fruit", args=["wide"])
s("advance", seconds=1.5)
s("set", power_fruit={"pos": free_cell_away_from(s, s.state()["snake"][0]), "type": "green"})
s("call", op="_request_redraw")
s("advance", seconds=0.02)
s.shot("power_fruits")

# Levels in the wide layout: obstacles, the exit door open, the HUD in its column at the left.
s = game_under_way(15, ["options_levels", "options_power_fruits"], size="1600x1100", first_seed=40)
s("call", op="_eat_power_fruit", args=["green"])
s("call", op="_open_level_door")
s("call", op="_update_score_label")
s("advance", seconds=0.02)
s.shot("game_desktop")

# A sample track: imported through the screens as a player would, then played for a while.
s = Session(seed=2)
code = open(os.path.join(ROOT, "tracks", "samples", "stone_maze.txt")).read().strip()
s("press", id="menu_tracks")
s("press", id="tracks_import_new")
s("clipboard", text=code)
s("press", id="track_import_paste")
s("press", id="track_import_validate")
track = s.state()["imported_tracks"][0]["id"]
s("press", id="track_open:" + track)
s("press", id="btn_play")
s("set", auto_play=True)
s("advance", seconds=12)
s.hand_back()
s.shot("track")

# The scores screen with a few records of this day, this week and before.
data = os.path.join(TMP, "data")
os.makedirs(data)
entries = [("Wren", 184, 0), ("Moss", 152, 1), ("Juniper", 131, 9), ("Pip", 97, 0),
           ("Sable", 88, 30), ("Moss", 41, 0)]
levels = [("Juniper", 4, 151), ("Wren", 3, 118), ("Pip", 2, 76)]
with open(os.path.join(data, "highscores.json"), "w") as f:
    json.dump({"entries": [{"name": n, "score": sc, "time": UNIX_TIME - d * DAY - 600, "auto": False}
                           for n, sc, d in entries],
               "level_scores": [{"name": n, "level": lv, "score": sc, "time": UNIX_TIME - 3600}
                                for n, lv, sc in levels],
               "best_autoplay_score": 412}, f)
s = Session(data_dir=data)
s("press", id="menu_scores")
s.shot("scores")
PY

# Scaled down for the page: the upright pictures 360 px wide, the wide one 600 px.
mkdir -p "$OUT"
for shot in "$TMP"/*.png; do
  name=$(basename "$shot")
  width=360
  [ "$name" = game_desktop.png ] && width=600
  convert "$shot" -filter Lanczos -resize "${width}x" -strip -define png:exclude-chunks=date,time \
    -colors 256 "PNG8:$OUT/$name"
done
du -ch "$OUT"/*.png | tail -n 1 | sed 's/total/in docs\/screenshots/'
