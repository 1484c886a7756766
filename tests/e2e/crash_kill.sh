#!/bin/bash
# Crash safety: vc-driver plays on one data folder, rewriting its files as fast as it can (option
# rows pressed, the language switched, records saved, sample tracks imported and deleted), and
# is killed with SIGKILL at a random moment, many times over. After every kill each data file must
# be valid JSON holding exactly its old content or the new one of the save that was under way
# (never empty, never half-written), the next start must read it back, and no record the driver
# had answered for may be missing.
# Usage: crash_kill.sh GAME_BINARY VC_DRIVER   (VC_CRASH_KILLS: how many kills, default 30;
#        VC_CRASH_SEED: the seed of the random moments and actions, default 1)
set -euo pipefail
exec /usr/bin/python3 - "$2" "$(cd "$(dirname "$0")/../.." && pwd)" <<'PY'
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

DRIVER, ROOT = sys.argv[1], sys.argv[2]
KILLS = int(os.environ.get("VC_CRASH_KILLS", "30"))
SEED = int(os.environ.get("VC_CRASH_SEED", "1"))
UNIX_TIME = 1700000000
FILES = ("highscores.json", "options.json", "tracks.json")
OPTION_KEYS = ("food_count", "max_speed_mps", "assisted_gameplay_enabled", "power_fruits_enabled",
               "wide_fruit_enabled", "rotten_fruits_enabled", "mouse_hunt_enabled",
               "levels_enabled", "autoplay_auto_restart_enabled", "last_player_name",
               "sound_enabled", "music_volume", "locale")
LOCALES = ("en", "pt_BR", "fr_FR", "es_ES", "ru_RU", "ja_JP", "zh_CN")
SWITCH_ROWS = {"options_sound": "sound_enabled", "options_assisted": "assisted_gameplay_enabled",
               "options_power_fruits": "power_fruits_enabled",
               "options_wide_fruit": "wide_fruit_enabled",
               "options_rotten_fruits": "rotten_fruits_enabled",
               "options_mouse_hunt": "mouse_hunt_enabled", "options_levels": "levels_enabled",
               "options_autoplay_continuous": "autoplay_auto_restart_enabled"}
SAMPLE = open(os.path.join(ROOT, "tracks", "samples", "stone_maze.txt")).read().strip()
SAMPLE_DOC = json.load(open(os.path.join(ROOT, "tracks", "samples", "stone_maze.json")))
rng = random.Random(SEED)
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def without_ids(tracks_doc):
    return [{k: v for k, v in t.items() if k != "id"} for t in tracks_doc["tracks"]]


class Model:
    """What each file holds after the last save the driver answered for (None: no file)."""

    def __init__(self):
        self.files = {name: None for name in FILES}


class Killed(Exception):
    pass


class Session:
    def __init__(self, data_dir, seed):
        self.p = subprocess.Popen([DRIVER, "--data-dir", data_dir, "--seed", str(seed),
                                   "--unix-time", str(UNIX_TIME)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, **command):
        try:
            self.p.stdin.write(json.dumps(command) + "\n")
            self.p.stdin.flush()
        except (BrokenPipeError, OSError):
            raise Killed()
        line = self.p.stdout.readline()
        if not line.endswith("\n"):  # nothing, or an answer cut off by the kill
            raise Killed()
        answer = json.loads(line)
        if not answer.get("ok"):
            fail(f"{command} refused: {answer}")
        return answer


def predicted(model, state_files, write):
    """The files after the save `write` describes, applied to the model's contents."""
    kind, arg = write
    out = dict(model.files)
    if kind == "option":
        doc = dict(state_files["options.json"])
        key, value = arg
        doc[key] = value
        out["options.json"] = doc
    elif kind == "record":
        doc = json.loads(json.dumps(state_files["highscores.json"]))
        doc["entries"].append({"name": arg[1], "score": arg[0], "time": UNIX_TIME, "auto": False})
        out["highscores.json"] = doc
    elif kind == "import":
        out["tracks.json"] = "import"
    elif kind == "delete":
        out["tracks.json"] = "delete"
    return out


def check_file(name, on_disk, old, new, old_tracks):
    """The file on disk is the old content or the new one."""
    if on_disk is None:
        if old is not None:
            fail(f"{name} vanished")
        return
    try:
        doc = json.loads(on_disk)
    except ValueError:
        fail(f"{name} is not JSON after a kill: {on_disk[:200]!r}")
        return
    if doc == old:
        return
    if new == "import":
        before = without_ids(old_tracks) if old_tracks else []
        expected_new = {"name": SAMPLE_DOC["track"]["name"],
                        "description": SAMPLE_DOC["track"]["description"],
                        "phases": SAMPLE_DOC["phases"],
                        "loop_enabled": SAMPLE_DOC["track"]["loop_enabled"],
                        "imported_at": UNIX_TIME, "scores": []}
        if isinstance(doc, dict) and without_ids(doc) == before + [expected_new]:
            return
    elif new == "delete":
        if old_tracks and isinstance(doc, dict) and doc["tracks"] == old_tracks["tracks"][1:]:
            return
    elif doc == new:
        return
    fail(f"{name} holds neither its old content nor the new one: {on_disk[:300]!r}")


def run_until_killed(data_dir, model, session_number):
    s = Session(data_dir, session_number)
    pid = s.p.pid
    state = s.send(cmd="state")["state"]
    # The start read back what the files held.
    opts = model.files["options.json"]
    if opts is not None:
        for key in OPTION_KEYS:
            if state[key] != opts[key]:
                fail(f"start {session_number}: {key} is {state[key]!r}, the file holds {opts[key]!r}")
    scores = model.files["highscores.json"]
    if scores is not None and state["all_scores"] != scores["entries"]:
        fail(f"start {session_number}: records lost or changed: {len(state['all_scores'])} held, "
             f"{len(scores['entries'])} stored")
    tracks = model.files["tracks.json"]
    if tracks is not None and [t["id"] for t in state["imported_tracks"]] != [
            t["id"] for t in tracks["tracks"]]:
        fail(f"start {session_number}: the library differs from tracks.json")
    current = {
        "options.json": {k: state[k] for k in OPTION_KEYS},
        "highscores.json": scores if scores is not None else {
            "entries": [], "best_autoplay_score": 0, "level_scores": []},
    }
    screen = "menu"
    # The moment is counted from the end of the start-up, which a loaded machine may slow down.
    timer = threading.Timer(rng.uniform(0.01, 0.4), lambda: os.kill(pid, signal.SIGKILL))
    timer.start()
    pending = None
    count = 0
    try:
        while True:
            action = rng.choice(("switch", "switch", "food", "language", "record", "record",
                                 "import", "delete"))
            if action in ("switch", "food"):
                if screen != "options":
                    if screen != "menu":
                        s.send(cmd="press", id="btn_back")
                    s.send(cmd="press", id="menu_options")
                    screen = "options"
                opts = current["options.json"]
                if action == "switch":
                    row = rng.choice(sorted(SWITCH_ROWS))
                    write = ("option", (SWITCH_ROWS[row], not opts[SWITCH_ROWS[row]]))
                else:
                    row = rng.choice(("options_food_count:plus", "options_food_count:minus"))
                    n = opts["food_count"]
                    write = ("option", ("food_count", min(8, n + 1) if row.endswith("plus")
                                        else max(1, n - 1)))
                command = {"cmd": "press", "id": row}
            elif action == "language":
                if screen != "menu":
                    s.send(cmd="press", id="btn_back")
                    screen = "menu"
                locale = current["options.json"]["locale"]
                write = ("option", ("locale", LOCALES[(LOCALES.index(locale) + 1) % len(LOCALES)]))
                command = {"cmd": "press", "id": "menu_language"}
            elif action == "record":
                count += 1
                score = rng.randint(1, 10**6)
                name = f"S{session_number}-{count}"
                write = ("record", (score, name))
                command = {"cmd": "call", "op": "_save_named_record", "args": [score, name]}
            else:
                if screen != "menu":
                    s.send(cmd="press", id="btn_back")
                s.send(cmd="press", id="menu_tracks")
                screen = "tracks"
                library = model.files["tracks.json"]
                if action == "delete":
                    if not library or not library["tracks"]:
                        continue
                    s.send(cmd="press", id="track_open:" + library["tracks"][0]["id"])
                    s.send(cmd="press", id="track_delete")
                    screen = "detail"
                    command = {"cmd": "press", "id": "track_delete"}
                else:
                    s.send(cmd="press", id="tracks_import_new")
                    s.send(cmd="clipboard", text=SAMPLE)
                    s.send(cmd="press", id="track_import_paste")
                    command = {"cmd": "press", "id": "track_import_validate"}
                write = (action, None)
            pending = (write, predicted(model, current, write))
            s.send(**command)
            # Answered: the save is done, and the model moves on to what was written.
            for name in FILES:
                if pending[1][name] in ("import", "delete"):
                    model.files[name] = json.loads(s.send(cmd="files")["files"][name])
                elif pending[1][name] is not None:
                    model.files[name] = pending[1][name]
            if write[0] == "option":
                current["options.json"] = model.files["options.json"]
            if write[0] == "record":
                current["highscores.json"] = model.files["highscores.json"]
            if action in ("import", "delete"):
                screen = "tracks"
            pending = None
    except Killed:
        pass
    timer.cancel()
    rc = s.p.wait()
    if rc != -signal.SIGKILL:
        fail(f"session {session_number} ended by itself with {rc}, not by the kill")
    return pending


def main():
    work = tempfile.mkdtemp(prefix="vc-crash-")
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    model = Model()
    torn = 0
    try:
        for n in range(1, KILLS + 1):
            pending = run_until_killed(data_dir, model, n)
            for name in FILES:
                path = os.path.join(data_dir, name)
                on_disk = open(path, encoding="utf-8").read() if os.path.exists(path) else None
                old = model.files[name]
                new = pending[1][name] if pending else old
                check_file(name, on_disk, old, new, model.files["tracks.json"])
                if on_disk is not None and (pending is None or new != old):
                    try:
                        doc = json.loads(on_disk)
                    except ValueError:
                        continue
                    if doc != old:
                        torn += 1  # the save under way at the kill was complete on disk
                    model.files[name] = doc
            if failures:
                break
        # A last start reads every record back.
        s = Session(data_dir, 0)
        state = s.send(cmd="state")["state"]
        s.p.stdin.close()
        s.p.wait()
        stored = model.files["highscores.json"]
        if stored is not None and state["all_scores"] != stored["entries"]:
            fail("the last start lost records")
        records = len(stored["entries"]) if stored else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if records == 0 and not failures:
        fail("no record was ever saved: the kills came too early to test anything")
    print(f"crash safety: {KILLS} kills (seed {SEED}), {records} records kept, "
          f"{torn} saves under way at a kill found complete, {len(failures)} failures")
    sys.exit(1 if failures else 0)


main()
PY
