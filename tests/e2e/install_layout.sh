#!/usr/bin/env bash
# `cmake --install` of the build that made the game: the game, its data, the menu entry and the
# icons land where they belong; then the prefix is moved elsewhere, and the installed game, started
# from an unrelated folder, shows its menu drawn from the installed data, not the source tree's.
set -euo pipefail
GAME="$1"
DRIVER="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE="$(cd "$HERE/../.." && pwd)"
BUILD="$(cd "$(dirname "$GAME")" && pwd)"
source "$HERE/lib.bash"
trap cleanup_e2e EXIT

E2E_TMP=$(mktemp -d)
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$E2E_TMP/elsewhere"

fail() { echo "$*"; exit 1; }

cmake --install "$BUILD" --prefix "$E2E_TMP/first" >"$E2E_TMP/install.log" ||
  { cat "$E2E_TMP/install.log"; fail "cmake --install failed"; }
P="$E2E_TMP/first"

[ -x "$P/bin/velvetcrawl" ] || fail "bin/velvetcrawl is missing or not executable"
cmp -s "$P/share/velvetcrawl/locale/i18n.csv" "$SOURCE/locale/i18n.csv" || fail "the string table is not installed"
diff -r "$SOURCE/assets" "$P/share/velvetcrawl/assets" >/dev/null || fail "share/velvetcrawl/assets differs from assets/"
for t in "$SOURCE"/tracks/samples/*.txt; do
  cmp -s "$t" "$P/share/velvetcrawl/tracks/$(basename "$t")" || fail "sample track $(basename "$t") is not installed"
done
DESKTOP="$P/share/applications/velvetcrawl.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Velvet Crawl' 'Exec=velvetcrawl' 'Icon=velvetcrawl'; do
  grep -qxF "$line" "$DESKTOP" || fail "velvetcrawl.desktop lacks the line: $line"
done
for size in 48 128 256; do
  icon="$P/share/icons/hicolor/${size}x${size}/apps/velvetcrawl.png"
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
    fail "no ${size}x${size} PNG icon at $icon"
done

# A prefix moved whole still finds its data beside its bin/ folder.
mv "$P" "$E2E_TMP/moved"
P="$E2E_TMP/moved"
DATA="$P/share/velvetcrawl"

# The installed string table gets a title of its own, so that the picture tells which table the
# game read: the driver draws the menu once from the installed data and once from the source tree.
sed -i 's/^menu_title,Velvet Crawl,/menu_title,Velvet Crawl Installed,/' "$DATA/locale/i18n.csv"
echo '{"cmd":"screenshot","path":"'"$E2E_TMP/expected.png"'"}' | "$DRIVER" --size 720x1280 --assets "$DATA" >/dev/null
echo '{"cmd":"screenshot","path":"'"$E2E_TMP/source.png"'"}' | "$DRIVER" --size 720x1280 --assets "$SOURCE" >/dev/null
differing() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true; }
[ "$(differing "$E2E_TMP/expected.png" "$E2E_TMP/source.png")" != 0 ] ||
  fail "the changed title does not show: the check below could not tell the two tables apart"

start_xvfb
cd "$E2E_TMP/elsewhere"
"$P/bin/velvetcrawl" >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { cat "$E2E_TMP/game.log"; fail "the installed game opened no window"; }

# Text is drawn by the same fonts in both, so the window matches the driver's picture up to a
# little antialiasing; wait (up to a limit) for the first frame to be presented.
LAST=""
for i in $(seq 1 50); do
  if import -window "$WID" "$E2E_TMP/window.png" 2>/dev/null; then
    LAST=$(differing "$E2E_TMP/window.png" "$E2E_TMP/expected.png")
    [ "$LAST" = 0 ] && break
  fi
  sleep 0.2
done
[ "$LAST" = 0 ] || fail "the installed game does not show the menu of its installed data ($LAST pixels differ)"
[ ! -s "$E2E_TMP/game.log" ] || { cat "$E2E_TMP/game.log"; fail "the installed game wrote to the terminal"; }
echo "install layout test passed"
