#!/usr/bin/env bash
# The menu in the real window, through all seven languages: each press of the language button
# shows a freshly built menu whose texts differ from the last, and the seventh press comes back
# to the first picture.
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
start_xvfb

# The language button's centre: the driver lays the menu out exactly as the window does, and the
# button keeps its place in every language.
LANG_CENTER=$(echo '{"cmd":"screen"}' | "$DRIVER" --size 720x1280 | python3 -c '
import json, sys
for w in json.loads(sys.stdin.readline())["widgets"]:
    if w["id"] == "menu_language":
        x, y, ww, hh = w["rect"]
        print(int(x + ww / 2), int(y + hh / 2))
        break')
[ -n "$LANG_CENTER" ] || { echo "the driver did not report the language button"; exit 1; }

"$GAME" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { echo "the window never appeared"; cat "$E2E_TMP/game.log"; exit 1; }
sleep 0.5
# The mouse rests on the button from the first picture on, so that every picture shows it lit.
xdotool mousemove --window "$WID" $LANG_CENTER
sleep 0.3

# After each press, the picture once the window shows something new and holds it for a tenth of
# a second (on a slow machine the new menu may take longer than any fixed pause, and the press
# itself may show first); if nothing changes, the last picture, for the checks below to refuse.
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
import -window "$WID" "$E2E_TMP/menu_0.png"
for i in 1 2 3 4 5 6 7; do
  xdotool mousemove --window "$WID" $LANG_CENTER click 1
  import -window "$WID" "$E2E_TMP/menu_$i.png"
  for try in $(seq 1 50); do
    sleep 0.1
    cp "$E2E_TMP/menu_$i.png" "$E2E_TMP/before.png"
    import -window "$WID" "$E2E_TMP/menu_$i.png"
    if ! same "$E2E_TMP/menu_$i.png" "$E2E_TMP/menu_$((i - 1)).png" &&
      same "$E2E_TMP/menu_$i.png" "$E2E_TMP/before.png"; then break; fi
  done
done

python3 - "$E2E_TMP" <<'PY'
import subprocess, sys
tmp = sys.argv[1]
def raw(i):
    return subprocess.run(["convert", f"{tmp}/menu_{i}.png", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout
shots = [raw(i) for i in range(8)]
for i, s in enumerate(shots):
    bright = sum(1 for k in range(0, len(s), 3 * 97) if s[k] > 150)
    assert bright > 50, f"menu {i} shows no text"
for i in range(7):
    for j in range(i + 1, 7):
        assert shots[i] != shots[j], f"languages {i} and {j} look the same"
assert shots[7] == shots[0], "the seventh press did not come back to the first language"
print("seven languages, seven menus")
PY
grep -q '"locale":"en"' "$XDG_DATA_HOME/velvetcrawl/options.json" || { echo "options.json does not hold the locale"; exit 1; }
echo "menu languages test passed"
