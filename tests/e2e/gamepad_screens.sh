#!/bin/bash
# Every screen by a virtual gamepad alone, through vc-driver's `gamepad` command: the pad is
# plugged in, the d-pad and the stick move the focus, A presses, B goes back (Skip on the record
# prompt), Start is Enter on the game-over panel; a track is imported (its code on the clipboard)
# and opened; in play the d-pad and the stick steer and B neither pauses nor leaves the game; the
# pad is pulled out and plugged in again. After every step: the screen, the focused widget and its
# ring. (The developer screen opens only by taps on the options title, which takes no focus.)
# Usage: gamepad_screens.sh GAME_BINARY VC_DRIVER
set -euo pipefail
exec /usr/bin/python3 - "$2" "$(cd "$(dirname "$0")/../.." && pwd)" <<'PY'
import json
import os
import subprocess
import sys

DRIVER, SOURCE = sys.argv[1:3]
CODE = open(os.path.join(SOURCE, "tracks", "samples", "garden_paths.txt")).read().strip()
p = subprocess.Popen([DRIVER, "--seed", "3"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     text=True)


def send(cmd):
    p.stdin.write(json.dumps(cmd) + "\n")
    p.stdin.flush()
    answer = json.loads(p.stdout.readline())
    assert answer.get("ok"), f"refused: {cmd} -> {answer}"
    return answer


def pad(**what):
    return send({"cmd": "gamepad", **what})


def where():
    state = send({"cmd": "state"})["state"]
    focus = [w for w in send({"cmd": "screen"})["widgets"] if w["focused"]]
    return state, (focus[0] if focus else None)


step_no = 0


def step(what, cmds, screen, focused=None):
    """Sends the pad's events; then the game must be on `screen` with `focused` ringed."""
    global step_no
    step_no += 1
    for c in cmds:
        pad(**c)
    state, focus = where()
    got = focus and focus["id"]
    assert state["app_state"] == screen, f"{step_no} {what}: on {state['app_state']}, not {screen}"
    if focused is not None:
        assert got == focused, f"{step_no} {what}: the focus is on {got}, not {focused}"
        assert focus["focus_ring"], f"{step_no} {what}: no ring on {got}"
    print(f"{what}: {screen}, focus on {got}")
    return state


A, B, START = {"button": "a"}, {"button": "b"}, {"button": "start"}
UP, DOWN = {"button": "dpad_up"}, {"button": "dpad_down"}
LEFT, RIGHT = {"button": "dpad_left"}, {"button": "dpad_right"}

step("plugged in: no ring yet", [{"connect": True}], "MENU")
assert not any(w["focus_ring"] for w in send({"cmd": "screen"})["widgets"]), "a ring before use"
step("the first press shows the ring", [DOWN], "MENU", "menu_play")
step("the stick moves the focus", [{"axis": "lefty", "value": 0.9}, {"axis": "lefty", "value": 0}],
     "MENU", "menu_tracks")
step("A opens the tracks", [A], "TRACKS", "tracks_import_new")
send({"cmd": "clipboard", "text": CODE})
step("A opens the import screen", [A], "TRACK_IMPORT", "track_code_field")
step("down to Paste", [DOWN], "TRACK_IMPORT", "track_import_paste")
step("A pastes the code", [A], "TRACK_IMPORT", "track_import_paste")
step("down to Import", [DOWN], "TRACK_IMPORT", "track_import_validate")
state = step("A imports the track", [A], "TRACKS", "tracks_import_new")
track_id = state["imported_tracks"][0]["id"]
step("down to the track", [DOWN], "TRACKS", f"track_open:{track_id}")
step("A opens the track", [A], "TRACK_DETAIL", "btn_play")
step("B back to the tracks", [B], "TRACKS", "tracks_import_new")
step("B back to the menu", [B], "MENU", "menu_play")
step("down to Scores", [DOWN, DOWN], "MENU", "menu_scores")
step("A opens the scores", [A], "SCORES", "btn_back")
step("B leaves them", [B], "MENU", "menu_play")
step("down to About", [DOWN, DOWN, DOWN, A], "ABOUT", "menu_donate")
step("A on Donate there", [A], "DONATE", "btn_back")
step("B from the donation screen", [B], "MENU", "menu_play")
step("down to Options", [DOWN] * 4 + [A], "OPTIONS", "options_sound")
before = send({"cmd": "state"})["state"]
step("A toggles the sound", [A], "OPTIONS", "options_sound")
step("down the rows to the fruit", [DOWN, DOWN], "OPTIONS", "options_food_count:minus")
after = step("right and right again: two fruits more", [RIGHT, RIGHT, LEFT, RIGHT], "OPTIONS",
             "options_food_count:minus")
assert after["sound_enabled"] != before["sound_enabled"], "A did not toggle the sound"
assert after["food_count"] == before["food_count"] + 2, f"fruit count {after['food_count']}"
step("B from the options", [B], "MENU", "menu_play")

# A game: A on Play; the pad steers as the arrows do; B changes nothing.
state = step("A starts a game", [A], "PLAYING")
assert state["direction"] == [1, 0]
state = step("the d-pad turns up, B changes nothing", [UP, B, {"button": "x"}], "PLAYING")
assert state["direction_queue"] == [[0, -1]], state["direction_queue"]
send({"cmd": "advance", "seconds": 0.5})
state = step("the stick turns left", [{"axis": "leftx", "value": -1}], "PLAYING")
assert state["direction_queue"] == [[-1, 0]] and not state["game_over"], state["direction_queue"]
pad(axis="leftx", value=0)

# The game-over panel: Start is Enter, which plays again wherever the focus is.
send({"cmd": "call", "op": "_end_game", "args": ["wall"]})
step("the game-over panel", [], "PLAYING", "gameover_play_again")
step("down to Menu", [DOWN, DOWN, DOWN], "PLAYING", "gameover_menu")
state = step("Start plays again", [START], "PLAYING")
assert not state["game_over"] and state["timers"]["move_timer"]["running"]

# The record prompt: B is Skip.
send({"cmd": "set", "score": 40})
send({"cmd": "call", "op": "_end_game", "args": ["wall"]})
state = step("the record prompt", [], "PLAYING", "name_field")
assert state["name_entry_panel_visible"]
state = step("B skips it", [B], "PLAYING", "gameover_play_again")
assert state["game_over_panel_visible"] and state["all_scores"] == []
step("B from the game-over panel goes to the menu", [B], "MENU", "menu_play")

# Pulled out and plugged in again, the new pad works at once.
pad(disconnect=True)
step("plugged in again, A opens the tracks", [{"connect": True}, DOWN, A], "TRACKS",
     "tracks_import_new")
bad = [{"cmd": "gamepad", "button": "z"}, {"cmd": "gamepad", "axis": "rightx", "value": 1},
       {"cmd": "gamepad", "axis": "leftx", "value": 2}, {"cmd": "gamepad"}]
for cmd in bad:
    p.stdin.write(json.dumps(cmd) + "\n")
    p.stdin.flush()
    answer = json.loads(p.stdout.readline())
    assert answer.get("ok") is False and answer.get("error"), f"{cmd} was taken: {answer}"
p.stdin.close()
assert p.wait() == 0
print("gamepad screens test passed")
PY
