#!/usr/bin/python3
"""Writes core/cluster_table.cpp: the code points that join the character before them on
screen (combining marks of every script, the zero-width joiner and non-joiner, variation
selectors, emoji skin-tone modifiers, tag characters, the half-width kana voicing marks), as
sorted ranges, from Python's own Unicode database. Run it again after a Python upgrade brings a
newer Unicode version; the same Python writes the same file. No arguments."""

import os
import unicodedata

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core",
                   "cluster_table.cpp")


def joins_previous(cp):
    if unicodedata.category(chr(cp)) in ("Mn", "Mc", "Me"):
        return True
    return (cp in (0x200C, 0x200D, 0xFF9E, 0xFF9F) or 0x1F3FB <= cp <= 0x1F3FF
            or 0xE0020 <= cp <= 0xE007F)


def ranges():
    out, start = [], None
    for cp in range(0x110000):
        if joins_previous(cp):
            if start is None:
                start = cp
        elif start is not None:
            out.append((start, cp - 1))
            start = None
    return out


def main():
    rs = ranges()
    lines = [
        "// Made by tools/unicode/make_cluster_table.py from Unicode %s: do not edit by hand."
        % unicodedata.unidata_version,
        "#include <algorithm>",
        "#include <cstdint>",
        "",
        '#include "core/utf8.hpp"',
        "",
        "namespace {",
        "struct Range {",
        "  std::uint32_t first, last;",
        "};",
        "// clang-format off",
        "constexpr Range JOINS_PREVIOUS[] = {",
    ]
    row = []
    for a, b in rs:
        row.append("{0x%X, 0x%X}," % (a, b))
        if len(" ".join(row)) > 90:
            lines.append("    " + " ".join(row[:-1]))
            row = row[-1:]
    if row:
        lines.append("    " + " ".join(row))
    lines += [
        "};",
        "// clang-format on",
        "}  // namespace",
        "",
        "bool joins_previous_character(char32_t cp) {",
        "  if (cp < 0x300) return false;  // below the first combining mark",
        "  const auto* end = std::end(JOINS_PREVIOUS);",
        "  const auto* it = std::upper_bound(std::begin(JOINS_PREVIOUS), end, cp,",
        "                                    [](char32_t c, const Range& r) { return c < r.first; });",
        "  return it != std::begin(JOINS_PREVIOUS) && cp <= (it - 1)->last;",
        "}",
        "",
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(lines))
    print(f"wrote {os.path.normpath(OUT)}: {len(rs)} ranges")


if __name__ == "__main__":
    main()
