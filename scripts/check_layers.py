#!/usr/bin/env python3
"""The game's folders are layered: a folder may include only itself and the folders below it.

    core < tracks < game < editor < i18n < records < settings < audio < ui < platform < app
    < editor_app

So the rules (core, tracks, game) and the track editor's model (editor) build without anything
that draws, sounds or stores, and no two folders include each other. The tests, benchmarks,
fuzzers, tools and pages stand outside the order and may include any folder.

    scripts/check_layers.py          fails, listing each include that points up the order
    scripts/check_layers.py --graph  prints which folder includes which, then checks
"""
import pathlib
import re
import sys

ORDER = ["core", "tracks", "game", "editor", "i18n", "records", "settings", "audio", "ui",
         "platform", "app", "editor_app"]
RANK = {folder: i for i, folder in enumerate(ORDER)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)
SOURCES = (".cpp", ".hpp", ".h")


def folder_includes(root):
    """Yields (file, including folder, included folder) for each quoted include between folders."""
    for folder in ORDER:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES:
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                if target in RANK and target != folder:
                    yield path.relative_to(root), folder, target


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    edges = {}
    upward = []
    for path, folder, target in folder_includes(root):
        edges.setdefault(folder, set()).add(target)
        if RANK[target] > RANK[folder]:
            upward.append(f"{path}: {folder}/ includes {target}/")
    if "--graph" in sys.argv[1:]:
        for folder in ORDER:
            below = sorted(edges.get(folder, ()), key=RANK.get)
            print(f"{folder:9} -> {' '.join(below) if below else '(nothing)'}")
    if upward:
        print("Includes against the folder order " + " < ".join(ORDER) + ":", file=sys.stderr)
        print("\n".join(upward), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
