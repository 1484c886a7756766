#!/usr/bin/env python3
"""A monkey for vc-driver: thousands of random commands, the game's invariants checked after each.

    tools/monkey.py --driver build/test/vc-driver [--commands N] [--seed S] [--log FILE]
                    [--max-violations N] [--quiet]

The commands are what a player and the outside world can do: keys (named and single characters
of any script, control characters included), swipes, touches and clicks at random points (on
and off the window), presses of the widgets the screen shows, steps of virtual time, text typed
and pasted (words of several scripts, real and damaged track codes, random bytes read as text,
very long lines, texts that are costly to lay out: piles of combining marks, runs of zero-width
joiners and skin tones, mixed right-to-left text, thousands of lines), valid tracks whose names
are such texts, codes longer than any valid one, clipboard contents, window sizes from 1 pixel
to huge, the language button, the track decoder, and lines that are not commands at all (random
bytes, JSON of every kind, commands with arguments of the wrong kind). The test hooks `set` and `call` are never sent: they
may build states the game itself cannot reach.

After every command: exactly one answer line, valid JSON, with "ok" a boolean; a refusal says
why in one line and never reports an internal error (an exception that escaped); the process is
still alive; and the `state` snapshot is consistent: score >= 0, at most two queued turns, every
snake segment beside the next (or across a ghost-mode wrap), the head on the board while the
snake plays, fruit on free board cells and never two on one cell, the mouse and the power fruit
on the board, the wide level 0 to 2, no movement timer after the game is over, the options in
their ranges; and the track code field never holds more than the longest valid code. Every 100
commands the data files must be valid JSON objects (or absent).

Exits 0 when there was no violation and no crash; the summary line counts both. Uses only the
Python standard library. The same seed sends the same commands (and seeds the driver the same).
"""
import argparse
import base64
import gzip
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GRID_W, GRID_H = 20, 30
APP_STATES = {"MENU", "PLAYING", "SCORES", "ABOUT", "OPTIONS", "DEBUG", "DONATE", "TRACKS",
              "TRACK_DETAIL", "TRACK_IMPORT"}
NAMED_KEYS = ["up", "down", "left", "right", "enter", "kp_enter", "backspace", "escape", "tab"]
CHARACTERS = list("abcxyzABCXYZ0123456789 !?/\\\"'{}[]%$") + [
    "é", "ß", "ж", "λ", "日", "本", "가", "😀", "\u200b", "\u0301", "\x01", "\x7f", "\u00a0",
    "\ufeff", "\u0000", "\t"]
WORDS = ["Ana", "Zoë", "Łucja", "Дмитрий", "日本語", "中文字", "한국어", "عربى", "😀🐍",
         "%s%d%n%%", "{}", "\\u0000", "   ", "\t\n", "a" * 40, "Ω" * 12]
# The longest text of a valid code (tracks/track_code.hpp): the prefix, the Base64 of the
# envelope's 9 bytes and zlib's largest gzip stream of 5 MiB, a CR LF every 64 characters, and a
# kilobyte of white space.
MAX_DOC = 5 * 1024 * 1024
MAX_BASE64 = (9 + MAX_DOC + (MAX_DOC >> 3) + (MAX_DOC >> 8) + (MAX_DOC >> 9) + 4 + 18 + 2) // 3 * 4
MAX_CODE_TEXT = 9 + MAX_BASE64 + 2 * (MAX_BASE64 // 64 + 1) + 1024


def sample_codes():
    codes = []
    folder = os.path.join(ROOT, "tracks", "samples")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            codes.append(open(os.path.join(folder, name), encoding="utf-8").read().strip())
    return codes


def make_code(text, declared=None, magic=b"VCTK", version=1):
    raw = text.encode("utf-8", "surrogatepass") if isinstance(text, str) else text
    size = len(raw) if declared is None else declared
    envelope = magic + bytes([version]) + struct.pack("<I", size & 0xFFFFFFFF) + gzip.compress(raw)
    return "VCTRACK1:" + base64.b64encode(envelope).decode()


class Monkey:
    def __init__(self, rng, codes):
        self.rng = rng
        self.codes = codes
        self.size = (720, 1280)
        self.widgets = []

    # ---- random values ----------------------------------------------------------------------

    def point(self):
        r = self.rng
        w, h = self.size
        roll = r.random()
        if roll < 0.8:
            return [round(r.uniform(0, w), 2), round(r.uniform(0, h), 2)]
        if roll < 0.9:
            return [r.choice([-1e9, -1, 0, w, w + 1, 1e9]), r.choice([-1e9, -1, 0, h, h + 1, 1e9])]
        return [r.randint(-5, w + 5), r.randint(-5, h + 5)]

    def damaged_code(self):
        r = self.rng
        code = list(r.choice(self.codes))
        for _ in range(r.randint(1, 8)):
            i = r.randrange(len(code))
            op = r.random()
            if op < 0.4:
                code[i] = r.choice("ABCxyz019+/-_= \n=@")
            elif op < 0.7:
                del code[i]
            else:
                code.insert(i, r.choice("A=\n "))
        return "".join(code)

    def track_json(self):
        r = self.rng
        phase = {"grid_width": r.choice([20, 20, 20, 21, 1e308, "20", None]),
                 "grid_height": r.choice([30, 30, 30, 29, -0.0]),
                 "snake_start": r.choice([[9, 15], [0, 0], [19, 29], [-1, 5], [1e308, 0], "x"]),
                 "snake_start_dir": r.choice(["up", "down", "left", "right", "north", 3]),
                 "obstacles": [[r.randint(-2, 22), r.randint(-2, 32)] for _ in range(r.randint(0, 30))],
                 "food_points": [[r.randint(0, 19), r.randint(0, 29)] for _ in range(r.randint(0, 5))],
                 "door_enabled": r.choice([True, False, 1, 0, "yes"]),
                 "door_side": r.choice(["left", "right", "top"]),
                 "door_row": r.choice([2, 10, 27, 1, 28, 1e308, -0.0]),
                 "target_score": r.choice([1, 5, 35, 0, -5, 1e-300, 1e308])}
        doc = {"format": r.choice(["velvetcrawl_track_v1"] * 4 + ["other", 1]),
               "track": {"name": r.choice(WORDS), "loop_enabled": r.choice([True, False]),
                         "description": r.choice(WORDS)},
               "phases": [phase] * r.randint(0, 3)}
        return json.dumps(doc)

    def costly_text(self, size):
        """A text of some `size` characters that is costly to shape or to break into lines."""
        r = self.rng
        return r.choice([
            lambda: "a" + "\u0301" * size,                       # a pile of accents on one letter
            lambda: "e" + "\u0e49\u0301\u05b7" * (size // 3),  # marks of three scripts
            lambda: "\u200d" * size,                             # zero-width joiners alone
            lambda: "\U0001F468\u200d" * (size // 2),           # emoji joined without end
            lambda: "\U0001F44B" + "\U0001F3FB" * size,         # a run of skin tones
            lambda: ("שלום \u202e abc سلام \u200f" * (size // 20 + 1)),  # right to left, mixed
            lambda: "W" * size,                                  # no break opportunity at all
            lambda: "\u200b" * size,                             # a break opportunity everywhere
            lambda: "line\n" * (size // 5),                      # thousands of lines
        ])()

    def hostile_track_code(self):
        """A valid track whose names and description are costly texts: imported, listed, played."""
        r = self.rng
        phase = {"name": self.costly_text(r.choice([100, 10000, 400000])), "grid_width": 20,
                 "grid_height": 30, "snake_start": [5, 15], "snake_start_dir": "right",
                 "target_score": 20}
        doc = {"format": "velvetcrawl_track_v1",
               "track": {"name": self.costly_text(r.choice([40, 1000])),
                         "description": self.costly_text(r.choice([100, 100000]))},
               "phases": [phase]}
        return make_code(json.dumps(doc, ensure_ascii=False))

    def code(self):
        r = self.rng
        if r.random() < 0.05:
            return self.hostile_track_code()
        if r.random() < 0.01:
            # Longer than any valid code: refused whole by the field, before it is laid out.
            return "VCTRACK1:" + "A" * (MAX_CODE_TEXT + r.choice([0, 1, 1000]))
        roll = r.random()
        if roll < 0.25:
            return r.choice(self.codes)
        if roll < 0.5:
            return self.damaged_code()
        if roll < 0.75:
            return make_code(self.track_json())
        if roll < 0.8:
            return make_code(self.track_json(), declared=r.choice([0, 1, 5 * 1024 * 1024 + 1,
                                                                    0xFFFFFFFF]))
        if roll < 0.85:
            return make_code("[" * r.randint(60, 5000))
        if roll < 0.9:
            return make_code(self.track_json(), magic=b"VCTX", version=r.choice([0, 2]))
        return "VCTRACK1:" + base64.b64encode(self.random_bytes(r.randint(0, 64))).decode()

    def deep_pair(self):
        """A command whose two names are equal lists nested a million deep: comparing them would
        recurse that deep."""
        deep = b"[" * 1000000 + b"]" * 1000000
        return b"{\"cmd\": " + deep + b", \"command\": " + deep + b"}"

    def random_bytes(self, n):
        return bytes(self.rng.randrange(256) for _ in range(n))

    def text(self):
        r = self.rng
        roll = r.random()
        if roll < 0.3:
            return " ".join(r.choice(WORDS) for _ in range(r.randint(1, 4)))
        if roll < 0.5:
            return self.code()
        if roll < 0.7:
            # Random bytes read as text: every code point below 256, controls and NUL included.
            return self.random_bytes(r.randint(0, 80)).decode("latin-1")
        if roll < 0.8:
            return "".join(r.choice(CHARACTERS) for _ in range(r.randint(0, 30)))
        if roll < 0.83:
            return r.choice(CHARACTERS) * r.randint(1000, 20000)
        if roll < 0.86:
            return self.costly_text(r.choice([1000, 20000, 200000]))
        return "".join(chr(r.randint(1, 0x2FFFF)) for _ in range(r.randint(0, 20))
                       ).encode("utf-8", "replace").decode("utf-8", "replace")

    # ---- commands ---------------------------------------------------------------------------

    def command(self):
        """The next command (a dict to send as JSON, or bytes to send as the line itself), or a
        list of them to send in a row."""
        r = self.rng
        kind = r.choices(
            ["press", "key", "advance", "swipe", "touch", "click", "type", "clipboard", "resize",
             "decode", "language", "junk", "wrong", "look"],
            weights=[30, 14, 14, 6, 6, 6, 6, 3, 2, 3, 2, 3, 3, 2])[0]
        if kind == "press":
            shown = {w["id"] for w in self.widgets}
            # Now and then what a player does in a row: paste a code and validate it, tap the
            # options title three times (the developer screen), type a name and save it.
            if "track_import_paste" in shown and r.random() < 0.4:
                return [{"cmd": "clipboard", "text": self.code()},
                        {"cmd": "press", "id": "track_import_paste"},
                        {"cmd": "press", "id": "track_import_validate"}]
            if "options_title" in shown and r.random() < 0.1:
                return [{"cmd": "press", "id": "options_title"}] * 3
            if "name_field" in shown and r.random() < 0.4:
                return [{"cmd": "press", "id": "name_field"}, {"cmd": "type", "text": self.text()},
                        {"cmd": "press", "id": r.choice(["btn_save", "btn_skip"])}]
            buttons = [w["id"] for w in self.widgets if w.get("enabled") and w["type"] == "Button"]
            others = [w["id"] for w in self.widgets if w.get("enabled")]
            if buttons and r.random() < 0.85:
                return {"cmd": "press", "id": r.choice(buttons)}
            if others and r.random() < 0.9:
                return {"cmd": "press", "id": r.choice(others)}
            return {"cmd": "press", "id": r.choice(["menu_play", "btn_back", "no_such", ""])}
        if kind == "key":
            if r.random() < 0.6:
                return {"cmd": "key", "key": r.choice(NAMED_KEYS)}
            return {"cmd": "key", "key": r.choice(CHARACTERS)}
        if kind == "advance":
            return {"cmd": "advance", "seconds": r.choice(
                [0, 1 / 60, 0.1, 0.16, 0.5, 1, r.uniform(0, 3), r.uniform(0, 3), 20])}
        if kind == "swipe":
            return {"cmd": "swipe", "from": self.point(), "to": self.point(),
                    "steps": r.choice([1, 2, 4, 10, 50])}
        if kind == "touch":
            return {"cmd": "touch", "action": r.choice(["press", "drag", "release"]),
                    "pos": self.point()}
        if kind == "click":
            return {"cmd": "click", "pos": self.point()}
        if kind == "type":
            return {"cmd": "type", "text": self.text()}
        if kind == "clipboard":
            return {"cmd": "clipboard", "text": self.text()}
        if kind == "resize":
            roll = r.random()
            if roll < 0.6:
                size = [r.randint(200, 3000), r.randint(200, 3000)]
            elif roll < 0.8:
                size = r.choice([[720, 1280], [1280, 720], [2275, 1280], [360, 640]])
            else:
                size = [r.choice([1, 2, 16384, 50]), r.choice([1, 3, 16384, 70])]
            return {"cmd": "resize", "size": size}
        if kind == "decode":
            return {"cmd": "decode", "text": self.code()}
        if kind == "language":
            return {"cmd": "press", "id": "menu_language"}
        if kind == "junk":
            line = self.random_bytes(r.randint(0, 200)).replace(b"\n", b"").replace(b"\r", b"")
            return r.choice([line, b"{", b"[]", b"null", b"\"text\"", b"1e999", b"{\"cmd\": \"st\xffte\"}",
                             b"{\"cmd\": \"type\", \"text\": \"\\ud800\"}", b"[" * 100000,
                             self.deep_pair()])
        if kind == "wrong":
            return r.choice([
                {"cmd": 5}, {"cmd": None}, {"command": "state", "cmd": "quit"}, {"cmd": "advance"},
                {"cmd": "advance", "seconds": "soon"}, {"cmd": "advance", "seconds": -1},
                {"cmd": "advance", "seconds": 1e308}, {"cmd": "key", "key": ""},
                {"cmd": "key", "key": "ab"}, {"cmd": "key", "key": 7},
                {"cmd": "touch", "action": "poke", "pos": [1, 2]},
                {"cmd": "touch", "action": "press", "pos": [1]},
                {"cmd": "swipe", "from": [0, 0], "to": "there"},
                {"cmd": "swipe", "from": [0, 0], "to": [1, 1], "steps": 10**9},
                {"cmd": "click", "pos": {"x": 1}}, {"cmd": "press", "id": 3},
                {"cmd": "type", "text": 12}, {"cmd": "resize", "size": [0, 10]},
                {"cmd": "resize", "size": [1e308, 1e308]}, {"cmd": "resize", "size": "big"},
                {"cmd": "decode", "text": None}, {"cmd": "screenshot"},
                {"cmd": "clipboard", "text": ["a"]}, {"cmd": "fly"}])
        return {"cmd": r.choice(["state", "screen", "files", "audio", "clipboard"])}


class Driver:
    def __init__(self, driver, data_dir, seed, log):
        self.p = subprocess.Popen([driver, "--data-dir", data_dir, "--seed", str(seed),
                                   "--unix-time", "1700000000"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.log = log

    def send(self, command):
        """One line out, one line back: the answer parsed, or a text saying what went wrong."""
        line = command if isinstance(command, bytes) else json.dumps(command).encode()
        if self.log:
            self.log.write(line + b"\n")
        try:
            self.p.stdin.write(line + b"\n")
            self.p.stdin.flush()
        except (BrokenPipeError, OSError):
            return None, "the driver is gone"
        answer = self.p.stdout.readline()
        if not answer:
            return None, "the driver is gone"
        if not answer.endswith(b"\n"):
            return None, "an answer without its line end"
        try:
            parsed = json.loads(answer)
        except ValueError:
            return None, f"an answer that is not JSON: {answer[:200]!r}"
        return parsed, None

    def alive(self):
        return self.p.poll() is None


def joined(a, b):
    dx, dy = abs(a[0] - b[0]), abs(a[1] - b[1])
    return dx + dy <= 1 or (dx == GRID_W - 1 and dy == 0) or (dy == GRID_H - 1 and dx == 0)


def on_board(c):
    return 0 <= c[0] < GRID_W and 0 <= c[1] < GRID_H


def state_problems(s):
    out = []
    if s["app_state"] not in APP_STATES:
        out.append(f"unknown app_state {s['app_state']!r}")
    if s["layout_mode"] not in ("PORTRAIT", "DESKTOP"):
        out.append(f"unknown layout_mode {s['layout_mode']!r}")
    if s["score"] < 0:
        out.append(f"score is negative ({s['score']})")
    if len(s["direction_queue"]) > 2:
        out.append(f"{len(s['direction_queue'])} queued turns")
    snake = s["snake"]
    for i in range(1, len(snake)):
        if not joined(snake[i - 1], snake[i]):
            out.append(f"the snake is broken between segments {i - 1} and {i}: {snake}")
            break
    crossing = s["door_crossing_active"] or s["door_crossing_paused"]
    if s["app_state"] == "PLAYING" and not s["game_over"] and not crossing:
        if not snake:
            out.append("a game in play without a snake")
        elif not on_board(snake[0]):
            out.append(f"the head is off the board at {snake[0]}")
    obstacles = {tuple(c) for c in s["obstacles"]}
    seen = set()
    for f in s["food_list"]:
        pos = tuple(f["pos"])
        if not on_board(pos):
            out.append(f"fruit off the board at {pos}")
        if pos in obstacles:
            out.append(f"fruit on an obstacle at {pos}")
        if pos in seen:
            out.append(f"two fruits on {pos}")
        seen.add(pos)
    if s["power_fruit"] and not on_board(s["power_fruit"]["pos"]):
        out.append("the power fruit is off the board")
    if s["mouse"] and not on_board(s["mouse"]["pos"]):
        out.append("the mouse is off the board")
    if not 0 <= s["wide_level"] <= 2:
        out.append(f"wide level {s['wide_level']}")
    if s["game_over"] and s["timers"]["move_timer"]["running"]:
        out.append("the movement timer runs after the game ended")
    if not 3.5 <= s["max_speed_mps"] <= 15.0:
        out.append(f"top speed {s['max_speed_mps']}")
    if not 0.0 <= s["music_volume"] <= 1.0:
        out.append(f"music volume {s['music_volume']}")
    if not 1 <= s["food_count"] <= 8:
        out.append(f"fruit count {s['food_count']}")
    return out


def screen_problems(widgets):
    out = []
    for w in widgets:
        if w.get("id") == "track_code_field" and len(w.get("text", "").encode("utf-8", "surrogatepass")) > MAX_CODE_TEXT:
            out.append(f"the code field holds {len(w['text'])} characters, more than any valid code")
    return out


def answer_problems(command, answer):
    if not isinstance(answer, dict) or not isinstance(answer.get("ok"), bool):
        return [f"an answer without a boolean \"ok\": {str(answer)[:200]}"]
    if answer["ok"]:
        return []
    error = answer.get("error")
    if not isinstance(error, str) or not error or "\n" in error:
        return [f"a refusal without a one-line error: {answer}"]
    if error.startswith("internal error"):
        return [f"an exception escaped: {error}"]
    return []


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--driver", required=True)
    ap.add_argument("--commands", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--log", help="write every line sent here (feed it to vc-driver to replay)")
    ap.add_argument("--max-violations", type=int, default=20)
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2**31)
    rng = random.Random(seed)
    monkey = Monkey(rng, sample_codes())
    work = tempfile.mkdtemp(prefix="vc-monkey-")
    log = open(args.log, "wb") if args.log else None
    driver = Driver(args.driver, work, seed, log)
    violations, crashes, sent = [], 0, 0
    recent = []
    screens, refused = {}, 0

    def violation(what):
        violations.append((sent, what))
        print(f"VIOLATION after command {sent} (seed {seed}): {what}", flush=True)
        for line in recent[-5:]:
            print("    after", line[:300], flush=True)

    try:
        answer, _ = driver.send({"cmd": "screen"})
        monkey.widgets = answer["widgets"] if answer else []
        queue = []
        while sent < args.commands and len(violations) < args.max_violations:
            if not queue:
                made = monkey.command()
                queue = made if isinstance(made, list) else [made]
            command = queue.pop(0)
            sent += 1
            recent.append(command if isinstance(command, bytes) else json.dumps(command))
            answer, trouble = driver.send(command)
            if not driver.alive():
                crashes += 1
                violation(f"the driver died (exit code {driver.p.wait()})")
                break
            if trouble:
                violation(trouble)
                continue
            for what in answer_problems(command, answer):
                violation(what)
            if isinstance(command, dict) and command.get("cmd") == "resize" and answer["ok"]:
                monkey.size = tuple(command["size"])
            state, trouble = driver.send({"cmd": "state"})
            if not driver.alive():
                crashes += 1
                violation(f"the driver died (exit code {driver.p.wait()})")
                break
            if trouble or not state.get("ok") or not isinstance(state.get("state"), dict):
                violation(trouble or f"the answer to state is out of step: {str(state)[:200]}")
                continue
            for what in state_problems(state["state"]):
                violation(what)
            screens[state["state"]["app_state"]] = screens.get(state["state"]["app_state"], 0) + 1
            refused += 0 if answer.get("ok") else 1
            screen, _ = driver.send({"cmd": "screen"})
            monkey.widgets = screen["widgets"] if screen and screen.get("ok") else []
            for what in screen_problems(monkey.widgets):
                violation(what)
            if sent % 100 == 0:
                files, _ = driver.send({"cmd": "files"})
                for name, text in (files or {}).get("files", {}).items():
                    if text is None:
                        continue
                    try:
                        if not isinstance(json.loads(text), dict):
                            violation(f"{name} is not a JSON object")
                    except ValueError:
                        violation(f"{name} is not JSON: {text[:200]!r}")
                if not args.quiet:
                    print(f"... {sent} commands, {len(violations)} violations", flush=True)
        if driver.alive():
            driver.send({"cmd": "quit"})
            driver.p.stdin.close()
            try:
                rc = driver.p.wait(timeout=60)
            except subprocess.TimeoutExpired:
                rc = "none: it did not end within a minute"
            if rc != 0:
                crashes += 1
                violation(f"quit ended the driver with exit code {rc}")
    finally:
        if driver.alive():
            driver.p.kill()
            driver.p.wait()
        if log:
            log.close()
        shutil.rmtree(work, ignore_errors=True)
    if not args.quiet:
        print("screens after each command:", ", ".join(f"{k} {v}" for k, v in sorted(screens.items())),
              f"; {refused} commands refused")
    print(f"monkey: {sent} commands, seed {seed}, {len(violations)} violations, {crashes} crashes")
    sys.exit(1 if violations or crashes else 0)


if __name__ == "__main__":
    main()
