#!/usr/bin/python3
"""Makes the web build's three fonts: subsets of the Noto Sans CJK collection.

    subset_fonts.py [--hinted | --latin] STRINGS_CSV NOTO_CJK_TTC OUT_DIR

The browser has no system fonts the game could find, so the page brings its own, and only what
a language shows needs to come before it is shown:

- NotoSansCJK-Latin-subset.otf, face 2 (Simplified Chinese) cut down to Latin, Greek, Cyrillic and
  common punctuation in full (player names and pasted text in those scripts draw too): the face of
  the first frame and of every language but Japanese and Chinese;
- NotoSansCJK-JP-subset.otf, face 0 (Japanese forms), with every character of the Japanese texts;
- NotoSansCJK-SC-subset.otf, face 2, with every character of the Chinese texts.

The two CJK faces carry the Latin ranges too, so that any text of the game draws in them. The
game draws without HarfBuzz on the web, so the layout tables go, and so do hinting and vertical
metrics. Each face is checked against the texts of its languages (and the language's name on the
language button): a character the face lacks fails the build.

--hinted makes the Windows build's two fonts instead: face 0 and face 2, each with every character
of the whole string table and both sets of ranges, keeping the hinting and the layout tables. The
Windows build draws with HarfBuzz and FreeType's hinting as Linux does, and so draws every text
pixel for pixel as Linux does.

--latin makes the Linux build's one font: NotoSansCJK-Latin-hinted.otf, face 2 cut down to the
Latin ranges (and every character of the languages other than Japanese and Chinese), keeping the
hinting and the layout tables. Linux draws a text that it covers with it, pixel for pixel as
with the whole collection, and opens the system's collection, whose tables take some megabytes
of memory, only for the texts it does not cover.
"""
import csv
import io
import sys
from pathlib import Path

from fontTools import subset

# Latin (Basic, Latin-1, Extended-A and -B, IPA, Extended Additional), spacing modifiers and
# combining marks, Greek, Cyrillic (with its supplement), general punctuation, currency signs,
# letter-like symbols, arrows, a few shapes, the replacement character.
LATIN_RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x024F), (0x0250, 0x02FF), (0x0300, 0x036F), (0x0370, 0x03FF),
    (0x0400, 0x052F), (0x1E00, 0x1EFF), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x214F),
    (0x2190, 0x21FF), (0x25A0, 0x25FF), (0xFFFD, 0xFFFD),
]
# CJK punctuation and full-width forms, for the two CJK faces.
CJK_RANGES = [(0x3000, 0x303F), (0xFF01, 0xFF5E)]

# The name each language goes by on the language button (I18n::LOCALE_NAMES).
LOCALE_NAMES = {
    "en": "English", "pt_BR": "Português (BR)", "fr_FR": "Français", "es_ES": "Español",
    "ru_RU": "Русский", "ja_JP": "日本語", "zh_CN": "中文",
}

# file -> (face index in the collection, the languages it draws, its ranges)
FACES = {
    "NotoSansCJK-Latin-subset.otf": (2, ["en", "pt_BR", "fr_FR", "es_ES", "ru_RU"], LATIN_RANGES),
    "NotoSansCJK-JP-subset.otf": (0, ["ja_JP"], LATIN_RANGES + CJK_RANGES),
    "NotoSansCJK-SC-subset.otf": (2, ["zh_CN"], LATIN_RANGES + CJK_RANGES),
}
# --hinted: file -> face index; each draws every language.
HINTED_FACES = {"NotoSansCJK-JP-subset.otf": 0, "NotoSansCJK-SC-subset.otf": 2}
# --latin: the one file, as in FACES but hinted.
LATIN_HINTED_FACES = {"NotoSansCJK-Latin-hinted.otf": FACES["NotoSansCJK-Latin-subset.otf"]}


def texts_by_language(csv_path):
    """Every character each column of the string table shows, by locale code."""
    rows = list(csv.reader(io.StringIO(csv_path.read_text(encoding="utf-8"))))
    header = rows[0]
    shown = {code: set(LOCALE_NAMES.get(code, "")) for code in header[1:]}
    for row in rows[1:]:
        for col, code in enumerate(header[1:], start=1):
            if col < len(row):
                shown[code].update(row[col].replace("\\n", "\n"))
    return {code: {ord(ch) for ch in chars if ord(ch) >= 0x20 and ord(ch) != 0x7F}
            for code, chars in shown.items()}


def main(argv):
    mode = argv[1] if len(argv) > 1 and argv[1] in ("--hinted", "--latin") else ""
    if mode:
        argv = argv[:1] + argv[2:]
    hinted = mode != ""
    if len(argv) != 4:
        print("usage: subset_fonts.py [--hinted | --latin] STRINGS_CSV NOTO_CJK_TTC OUT_DIR",
              file=sys.stderr)
        return 2
    csv_path, ttc_path, out_dir = Path(argv[1]), Path(argv[2]), Path(argv[3])
    shown = texts_by_language(csv_path)
    faces = FACES
    if mode == "--hinted":
        faces = {name: (index, sorted(shown), LATIN_RANGES + CJK_RANGES)
                 for name, index in HINTED_FACES.items()}
    elif mode == "--latin":
        faces = LATIN_HINTED_FACES
    out_dir.mkdir(parents=True, exist_ok=True)
    status = 0
    for name, (index, languages, ranges) in faces.items():
        needed = set().union(*(shown.get(code, set()) for code in languages))
        codepoints = set(needed)
        for lo, hi in ranges:
            codepoints.update(range(lo, hi + 1))
        options = subset.Options()
        options.desubroutinize = True
        options.drop_tables += ["vhea", "vmtx", "VORG", "BASE", "DSIG"]
        if hinted:
            options.layout_features = ["*"]
        else:
            options.layout_features = []
            options.hinting = False
            options.drop_tables += ["GSUB", "GPOS", "GDEF"]
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
        options.notdef_outline = True
        options.ignore_missing_unicodes = True
        options.font_number = index
        font = subset.load_font(str(ttc_path), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(codepoints))
        subsetter.subset(font)
        missing = needed - set(font.getBestCmap())
        tmp = out_dir / (name + ".tmp")
        subset.save_font(font, str(tmp), options)
        tmp.replace(out_dir / name)
        if missing:
            sample = " ".join(f"U+{c:04X}" for c in sorted(missing)[:10])
            print(f"{name}: {', '.join(languages)} show characters the font lacks: {sample}",
                  file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
