#!/usr/bin/env bash
# The game-over panel and the record prompt in pictures: with fruit on every cell of the board,
# nothing red shows anywhere on their cards but in the icons; the card's corners are rounded. The
# driver draws the pictures as the window would; then the real window, after a real death, shows
# the card in the board's colours around the game-over panel's content.
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"

python3 - "$DRIVER" "$E2E_TMP" <<'PY'
import json, subprocess, sys
driver, tmp = sys.argv[1:3]
CARD_PAD = 28  # how far the card reaches beyond its column
GRID_W, GRID_H = 20, 30
CORNER = 20  # the card's corner radius

def session(locale, panel):
    cmds = [{"cmd": "set", "locale": locale}, {"cmd": "call", "op": "_rebuild_ui_for_locale"},
            {"cmd": "press", "id": "menu_play"}]
    if panel == "record":
        cmds += [{"cmd": "set", "score": 57}, {"cmd": "call", "op": "_end_game", "args": ["wall"]}]
    else:
        cmds += [{"cmd": "call", "op": "_end_game", "args": ["wall"]}]
    # Fruit on every cell, under every part of the panel.
    cmds += [{"cmd": "set", "food_list": [{"pos": [x, y]} for x in range(GRID_W) for y in range(GRID_H)]},
             {"cmd": "call", "op": "_request_redraw"}, {"cmd": "advance", "seconds": 0.05},
             {"cmd": "screen"}, {"cmd": "screenshot", "path": f"{tmp}/{locale}_{panel}.png"}]
    out = subprocess.run([driver, "--size", "720x1280", "--seed", "5"], capture_output=True, text=True,
                         input="".join(json.dumps(c) + "\n" for c in cmds)).stdout.splitlines()
    answers = [json.loads(line) for line in out]
    bad = [a for a in answers if not a.get("ok")]
    assert not bad, f"{locale} {panel}: {bad}"
    return answers[-2]["widgets"]

def pixels(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    w = int(subprocess.run(["identify", "-format", "%w", path], capture_output=True, text=True).stdout)
    return raw, w

for locale in ["en", "ja_JP", "zh_CN", "ru_RU"]:
    for panel, column_of in [("gameover", "final_score_label"), ("record", "name_score_label")]:
        widgets = session(locale, panel)
        by_id = {w["id"]: w for w in widgets}
        assert column_of in by_id, f"{locale} {panel}: the panel is not up"
        column = "game_over_column" if panel == "gameover" else "name_entry_column"
        x0, y0, cw, ch = by_id[column]["rect"]
        x1, y1 = x0 + cw, y0 + ch
        # Icons may be red: the buttons (which draw their own fill) and the title's row.
        icons = [w["rect"] for w in widgets if w["type"] == "Button"]
        tx, ty, tw, th = by_id["title"]["rect"]
        icons.append([x0, ty, cw, th])
        raw, width = pixels(f"{tmp}/{locale}_{panel}.png")
        def rgb(x, y):
            k = 3 * (y * width + x)
            return raw[k], raw[k + 1], raw[k + 2]
        red = 0
        left, top = int(x0) - CARD_PAD + 4, int(y0) - CARD_PAD + 4
        right, bottom = int(x1) + CARD_PAD - 4, int(y1) + CARD_PAD - 4
        for y in range(top, bottom):
            for x in range(left, right):
                # The rounded corners are left out.
                if min(x - left, right - x) < CORNER and min(y - top, bottom - y) < CORNER:
                    continue
                if any(r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3] for r in icons):
                    continue
                r, g, b = rgb(x, y)
                red += r > b + 8
        assert red == 0, f"{locale} {panel}: {red} reddish pixels on the card"
        # Rounded: the card's very corner shows the dimmed board, a little inside it the card.
        cx, cy = int(x0) - CARD_PAD, int(y0) - CARD_PAD
        corner, within = rgb(cx + 1, cy + 1), rgb(cx + 12, cy + 12)
        assert corner[0] > corner[2] + 8, f"{locale} {panel}: the corner is not rounded {corner}"
        assert within[2] >= within[0], f"{locale} {panel}: no card inside the corner {within}"
print("the cards hide the board")
PY

fill_leaderboards
start_xvfb
"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }
# Where Play is, and a point of the card left of the score's label, clear of any text.
read -r PLAY_CENTER SCORE_POINT < <(printf '%s\n' '{"cmd":"screen"}' '{"cmd":"press","id":"menu_play"}' \
  '{"cmd":"call","op":"_end_game","args":["wall"]}' '{"cmd":"screen"}' |
  "$DRIVER" --size 720x1280 | python3 -c '
import json, sys
answers = [json.loads(line) for line in sys.stdin]
menu = {w["id"]: w["rect"] for w in answers[0]["widgets"]}
over = {w["id"]: w["rect"] for w in answers[3]["widgets"]}
x, y, w, h = menu["menu_play"]
sx, sy, sw, sh = over["final_score_label"]
print(f"{int(x + w / 2)},{int(y + h / 2)}", f"{int(sx - 14)},{int(sy + sh / 2)}")')
# The click goes once the window shows the menu (Play's middle no longer the window's background):
# on a busy machine a click before the first painting can be lost.
pixel() { convert "$E2E_TMP/window.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 2p | sed -E 's/.*\(([0-9.,]+)\).*/\1/'; }
for i in $(seq 1 50); do
  if import -window "$WID" "$E2E_TMP/window.png" 2>/dev/null &&
    [ "$(pixel ${PLAY_CENTER/,/ })" != "$(pixel 2 2)" ]; then break; fi
  sleep 0.2
done
xdotool mousemove --window "$WID" ${PLAY_CENTER/,/ } click 1
xdotool mousemove 0 0
# The snake runs into the wall by itself; the card then stands beside the score's label.
for i in $(seq 1 100); do
  import -window "$WID" "$E2E_TMP/window.png" 2>/dev/null || { sleep 0.2; continue; }
  GOT=$(convert "$E2E_TMP/window.png" -crop "1x1+${SCORE_POINT%,*}+${SCORE_POINT#*,}" -depth 8 txt:- | sed -n 2p |
    sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1 \2 \3/')
  # The board's colour, 0.13 0.13 0.16, all but opaque over the dimmed board.
  python3 -c '
import sys
got = [float(v) for v in sys.argv[1:4]]
sys.exit(0 if all(abs(g - w * 255) <= 4 for g, w in zip(got, (0.13, 0.13, 0.16))) else 1)' $GOT && {
    echo "panel cards test passed"; exit 0; }
  sleep 0.2
done
echo "the real window shows no card beside the score: $GOT"
exit 1
