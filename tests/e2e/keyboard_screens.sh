#!/usr/bin/env bash
# Every screen of the real window by the keyboard alone (xdotool keys, no mouse): Tracks and its
# import screen, Scores, About, Options with a step row, Donate, the menu in all seven languages,
# a game and its game-over panel, each left by Escape. The headless driver takes the same keys
# and draws what the window must show: after every key the window's picture must be the driver's
# (the focus ring included), and the ring must stand on the widget the driver says is focused.
# Before the first key no ring shows. (The developer screen opens only by taps on the options
# title, which takes no keyboard focus.)
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
# Full leaderboards: a fruit eaten on the way to the wall brings no record prompt.
fill_leaderboards
mkdir -p "$E2E_TMP/driver-data"
cp "$XDG_DATA_HOME/velvetcrawl/highscores.json" "$E2E_TMP/driver-data/"
start_xvfb

"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }
sleep 0.5

python3 - "$WID" "$DRIVER" "$E2E_TMP" "$HERE" <<'PY'
import json
import subprocess
import sys
import time

WID, DRIVER, TMP, HERE = sys.argv[1:5]
RING = (255, 199, 51)  # the theme's focus ring colour

driver = subprocess.Popen([DRIVER, "--data-dir", f"{TMP}/driver-data", "--size", "720x1280"],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def ask(cmd):
    driver.stdin.write(json.dumps(cmd) + "\n")
    driver.stdin.flush()
    answer = json.loads(driver.stdout.readline())
    assert answer.get("ok"), f"the driver refused {cmd}: {answer}"
    return answer


def pixels(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def window_shot():
    path = f"{TMP}/window.png"
    if subprocess.run(["import", "-window", WID, path], capture_output=True).returncode != 0:
        return None
    return pixels(path)


def share_apart(a, b):
    """The share of pixels that differ noticeably between two pictures of one size."""
    if a is None or len(a) != len(b):
        return 1.0
    apart = sum(1 for i in range(0, len(a), 3 * 7)
                if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 40)
    return apart / (len(a) / (3 * 7))


def pixel(shot, x, y):
    i = (int(y) * 720 + int(x)) * 3
    return tuple(shot[i:i + 3])


def ring_on(shot, rect):
    """True when the ring's four bars run along the inside of `rect`."""
    x, y, w, h = rect
    points = [(x + w / 2, y + 1), (x + w / 2, y + h - 2), (x + 1, y + h / 2), (x + w - 2, y + h / 2)]
    return all(all(abs(p - q) <= 6 for p, q in zip(pixel(shot, *pt), RING)) for pt in points)


def focused():
    for w in ask({"cmd": "screen"})["widgets"]:
        if w["focused"]:
            return w
    return None


# xdotool's key name, and the driver's key command for it.
KEYS = {
    "Tab": {"key": "tab"}, "shift+Tab": {"key": "tab", "shift": True}, "Down": {"key": "down"},
    "Up": {"key": "up"}, "Left": {"key": "left"}, "Right": {"key": "right"},
    "Return": {"key": "enter"}, "KP_Enter": {"key": "kp_enter"}, "space": {"key": " "},
    "Escape": {"key": "escape"},
}


def press(name, what, whole_picture=True, expect_state=None):
    """One key to both; then the window must show what the driver draws."""
    subprocess.run(["xdotool", "key", "--window", WID, name], check=True)
    ask({"cmd": "key", **KEYS[name]})
    state = ask({"cmd": "state"})["state"]["app_state"]
    if expect_state:
        assert state == expect_state, f"{what}: the driver is on {state}, not {expect_state}"
    target = focused()
    ask({"cmd": "screenshot", "path": f"{TMP}/driver.png"})
    expected = pixels(f"{TMP}/driver.png")
    apart, shot = 1.0, None
    for _ in range(40):
        shot = window_shot()
        if shot is not None:
            apart = share_apart(shot, expected) if whole_picture else 0.0
            if apart < 0.002 and (target is None or ring_on(shot, target["rect"])):
                break
        time.sleep(0.15)
    else:
        subprocess.run(["cp", f"{TMP}/window.png", f"{TMP}/../keyboard_screens_last_window.png"])
        raise SystemExit(f"{what}: the window does not show it ({apart:.1%} of the picture apart, "
                         f"ring on {target and target['id']}: "
                         f"{shot is not None and target is not None and ring_on(shot, target['rect'])})")
    print(f"{what}: {state}, focus on {target and target['id']}")


# Before any key: the menu, no ring anywhere.
shot = window_shot()
assert shot is not None and not any(
    pixel(shot, x, y) == RING for x in range(0, 720, 4) for y in range(0, 1280, 4)), \
    "a ring shows before any key"
press("Tab", "the first key shows the ring on Play", expect_state="MENU")
press("Down", "Tracks")
press("Return", "the tracks screen", expect_state="TRACKS")
press("KP_Enter", "the import screen, its code field focused", expect_state="TRACK_IMPORT")
press("Tab", "the Paste button")
press("Escape", "back to the tracks", expect_state="TRACKS")
press("Escape", "back to the menu", expect_state="MENU")
press("Down", "Tracks again")
press("Down", "Scores")
press("space", "the scores screen", expect_state="SCORES")
press("Escape", "back from the scores", expect_state="MENU")
press("Down", "Tracks")
press("Down", "Scores")
press("Down", "About")
press("Return", "the about screen", expect_state="ABOUT")
press("shift+Tab", "the text of the about screen")
press("Down", "the about text scrolled")
press("Escape", "back from about", expect_state="MENU")
for _ in range(4):
    press("Down", "down the menu")
press("Return", "the options screen", expect_state="OPTIONS")
press("Down", "the volume row")
press("Left", "the volume stepped down")
press("Down", "the fruit row")
press("Right", "one fruit more")
press("Escape", "back from the options", expect_state="MENU")
for _ in range(6):
    press("Down", "down the menu")
press("Return", "the donation screen", expect_state="DONATE")
press("Escape", "back from the donation screen", expect_state="MENU")
press("Up", "round to the language button")
for i in range(7):
    press("Return", f"language {i + 1} of 7, the focus kept on the button")
press("Down", "round to Play")

# A game: in play the window's board moves and its fruit differ from the driver's, so from here
# the window is checked by the board and by the ring alone.
subprocess.run(["xdotool", "key", "--window", WID, "Return"], check=True)
ask({"cmd": "key", "key": "enter"})


def board(cond, what, limit=10):
    last = ""
    for _ in range(limit * 5):
        if subprocess.run(["import", "-window", WID, f"{TMP}/board.png"]).returncode == 0:
            last = subprocess.run(["python3", f"{HERE}/board_cells.py", f"{TMP}/board.png", "24",
                                   "130"], capture_output=True, text=True).stdout
            if cond(json.loads(last)):
                print(f"{what}: {last.strip()}")
                return
        time.sleep(0.2)
    raise SystemExit(f"{what}: never happened; last board: {last}")


board(lambda d: d["background_ok"] and len(d["cells"]["head"]) == 1, "a game by Enter on Play")
# Escape, Tab and Space neither pause nor leave a running game; Up still steers.
for name in ("Escape", "Tab", "space"):
    subprocess.run(["xdotool", "key", "--window", WID, name], check=True)
subprocess.run(["xdotool", "key", "--window", WID, "Up"], check=True)
board(lambda d: d["cells"]["head"] and d["cells"]["head"][0][1] < 14, "still running, turned up")
board(lambda d: not d["background_ok"] and not d["cells"]["head"], "the death at the top wall")
ask({"cmd": "call", "op": "_end_game", "args": ["wall"]})
press("Tab", "the game-over panel's Autoplay", whole_picture=False)
press("Tab", "its Scores", whole_picture=False)
press("Tab", "its Menu", whole_picture=False)
press("Escape", "the menu from the game-over panel", expect_state="MENU")
driver.stdin.close()
driver.wait()
print("keyboard screens test passed")
PY
