#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The track codes and documents are our sample tracks (tracks/samples/); the data files are the
ones the game itself writes, made by playing through vc-driver: records and level records saved
through the prompt, options changed on the options screen, the language switched, sample tracks
imported and a track record saved. Run it again after the files' format changes:

    fuzz/make_corpus.py build/test/vc-driver
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "tracks", "samples")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
UNIX_NOW = "1710072000"  # the Unix time of the fuzz targets' games


class Driver:
    def __init__(self, driver, data_dir):
        self.p = subprocess.Popen([driver, "--data-dir", data_dir, "--seed", "3", "--unix-time",
                                   UNIX_NOW], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True)

    def __call__(self, **command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        answer = json.loads(self.p.stdout.readline())
        if not answer.get("ok"):
            raise SystemExit(f"vc-driver refused {command}: {answer}")
        return answer

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def record(d, score, name, levels=False):
    """A classic game ended with `score`, its name saved through the prompt."""
    d(cmd="press", id="menu_play")
    d(cmd="set", score=score, current_level=3 if levels else 1)
    d(cmd="call", op="_end_game", args=["wall"])
    if d(cmd="state")["state"]["name_entry_panel_visible"]:
        d(cmd="press", id="name_field")
        d(cmd="type", text=name)
        d(cmd="press", id="btn_save")
    d(cmd="press", id="gameover_menu")


def import_code(d, code):
    d(cmd="press", id="menu_tracks")
    d(cmd="press", id="tracks_import_new")
    d(cmd="clipboard", text=code)
    d(cmd="press", id="track_import_paste")
    d(cmd="press", id="track_import_validate")
    d(cmd="press", id="btn_back")


def files(d):
    return d(cmd="files")["files"]


def write(target, name, content):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
        f.write(content)


def main():
    driver = sys.argv[1]
    for target in ("track_code", "track_document", "scores_file", "options_file", "tracks_file"):
        shutil.rmtree(os.path.join(CORPUS, target), ignore_errors=True)
    codes = {}
    for name in sorted(os.listdir(SAMPLES)):
        stem, ext = os.path.splitext(name)
        text = open(os.path.join(SAMPLES, name), encoding="utf-8").read()
        if ext == ".txt":
            codes[stem] = text.strip()
            write("track_code", stem, text)
            # The same code as chats hand it back: no prefix, broken into lines, URL-safe.
            bare = text.strip()[len("VCTRACK1:"):]
            lines = "\n".join(bare[i:i + 76] for i in range(0, len(bare), 76))
            write("track_code", stem + "_lines", lines.replace("+", "-").replace("/", "_") + "\n")
        elif ext == ".json":
            write("track_document", stem, text)

    with tempfile.TemporaryDirectory(prefix="vc-corpus-") as work:
        d = Driver(driver, work)
        record(d, 12, "Ana")
        write("scores_file", "one_record", files(d)["highscores.json"])
        d(cmd="set", levels_enabled=True)
        for score, name in ((30, "Bia"), (7, "Zoë"), (55, "日本")):
            record(d, score, name, levels=True)
        d(cmd="set", auto_play=True)
        d(cmd="press", id="menu_autoplay")
        d(cmd="set", score=44)
        d(cmd="call", op="_end_game", args=["wall"])
        d(cmd="press", id="gameover_menu")
        write("scores_file", "records_levels_autoplay", files(d)["highscores.json"])

        d(cmd="press", id="menu_options")
        for row in ("options_sound", "options_music_volume:minus", "options_food_count:plus",
                    "options_max_speed:plus", "options_power_fruits", "options_wide_fruit",
                    "options_rotten_fruits", "options_mouse_hunt", "options_autoplay_continuous"):
            d(cmd="press", id=row)
        d(cmd="press", id="btn_back")
        write("options_file", "changed", files(d)["options.json"])
        d(cmd="press", id="menu_language")
        d(cmd="press", id="menu_language")
        write("options_file", "language", files(d)["options.json"])

        import_code(d, codes["garden_paths"])
        write("tracks_file", "one_track", files(d)["tracks.json"])
        import_code(d, codes["stone_maze"])
        import_code(d, codes["spiral_climb"])
        state = d(cmd="state")["state"]
        first = state["imported_tracks"][0]["id"]
        d(cmd="press", id="menu_tracks")
        d(cmd="press", id="track_open:" + first)
        d(cmd="press", id="btn_play")
        d(cmd="set", score=25)
        d(cmd="call", op="_end_game", args=["wall"])
        d(cmd="press", id="name_field")
        d(cmd="type", text="Cid")
        d(cmd="press", id="btn_save")
        d(cmd="press", id="gameover_menu")
        write("tracks_file", "three_tracks_one_record", files(d)["tracks.json"])
        d.close()
    for target in sorted(os.listdir(CORPUS)):
        print(target, len(os.listdir(os.path.join(CORPUS, target))), "inputs")


main()
