#!/usr/bin/env bash
# The Debian package: ./deb packs the game of a build folder, lintian finds no error in it, its
# dependencies (computed from the binary) are libraries apt can install, and the package holds the
# game, its data, the menu entry, the icons, the copyright file, the changelog and the manual page,
# and beside the game the track editor with its own menu entry and manual page. Then it is unpacked
# into a new root folder, and the game installed there, started from an unrelated folder under
# Xvfb, shows the menu as the driver draws it from the installed data; the editor installed there
# opens its window titled from the installed string table.
#
#   tests/deb/run.sh BUILD_DIR VC_DRIVER
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="$(cd "$1" && pwd)"
DRIVER="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
source "$ROOT/scripts/deps.sh"
source "$ROOT/tests/e2e/lib.bash"
ensure_packages lintian dpkg-dev
trap cleanup_e2e EXIT
E2E_TMP=$(mktemp -d)
fail() { echo "deb test: $*"; exit 1; }

"$ROOT/deb" "$BUILD" >"$E2E_TMP/deb.log" 2>&1 || { cat "$E2E_TMP/deb.log"; fail "./deb failed"; }
VERSION=$(sed -n 's/^project(velvetcrawl VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
DEB="$ROOT/dist/velvetcrawl_${VERSION}_amd64.deb"
[ -f "$DEB" ] || fail "no $DEB"

# lintian exits non-zero on an error; its warnings are shown but do not fail the test.
lintian --tag-display-limit 0 "$DEB" >"$E2E_TMP/lintian.log" 2>&1 ||
  { cat "$E2E_TMP/lintian.log"; fail "lintian found errors"; }
grep -v 'running with root privileges' "$E2E_TMP/lintian.log" || true

[ "$(dpkg-deb -f "$DEB" Package)" = velvetcrawl ] || fail "the package is not named velvetcrawl"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "the package's version is not $VERSION"
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libmpg123-0 \
  libunibreak libfontconfig1 zlib1g libc6 fonts-noto-cjk fonts-dejavu-core; do
  [[ "$DEPENDS" == *"$lib"* ]] || fail "the package does not depend on $lib: $DEPENDS"
done
# The game mixes its sound itself and reads its icons with libpng.
for lib in libsdl2-mixer libsdl2-image; do
  [[ "$DEPENDS" != *"$lib"* ]] || fail "the package still depends on $lib: $DEPENDS"
done
# Every dependency is to be had: apt would install the package here as it is.
apt-get install --simulate -qq "$DEB" >"$E2E_TMP/apt.log" 2>&1 ||
  { cat "$E2E_TMP/apt.log"; fail "apt cannot install the package's dependencies"; }

R="$E2E_TMP/root"
dpkg-deb -x "$DEB" "$R"
[ -x "$R/usr/games/velvetcrawl" ] || fail "no /usr/games/velvetcrawl"
cmp -s "$R/usr/share/velvetcrawl/locale/i18n.csv" "$ROOT/locale/i18n.csv" || fail "the string table is not packed"
diff -r "$ROOT/assets" "$R/usr/share/velvetcrawl/assets" >/dev/null || fail "the assets are not packed"
[ -s "$R/usr/share/velvetcrawl/fonts/NotoSansCJK-Latin-hinted.otf" ] || fail "the cut face is not packed"
for t in "$ROOT"/tracks/samples/*.txt; do
  cmp -s "$t" "$R/usr/share/velvetcrawl/tracks/$(basename "$t")" || fail "no sample track $(basename "$t")"
done
grep -qxF 'Exec=velvetcrawl' "$R/usr/share/applications/velvetcrawl.desktop" || fail "no desktop file"
for size in 48 128 256; do
  [ "$(identify -format '%wx%h' "$R/usr/share/icons/hicolor/${size}x${size}/apps/velvetcrawl.png")" = \
    "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
cmp -s "$R/usr/share/doc/velvetcrawl/copyright" "$ROOT/packaging/copyright" || fail "no copyright file"
zcat "$R/usr/share/doc/velvetcrawl/changelog.gz" | head -n 1 | grep -q "^velvetcrawl ($VERSION)" ||
  fail "the changelog does not begin with this version"
zcat "$R/usr/share/man/man6/velvetcrawl.6.gz" | grep -q '^\.TH VELVETCRAWL 6' || fail "no manual page"
[ -x "$R/usr/games/vc-editor" ] || fail "no /usr/games/vc-editor"
grep -qxF 'Exec=vc-editor' "$R/usr/share/applications/vc-editor.desktop" || fail "no desktop file for the editor"
grep -qxF 'Icon=velvetcrawl' "$R/usr/share/applications/vc-editor.desktop" || fail "the editor's menu entry has not the snake icon"
zcat "$R/usr/share/man/man6/vc-editor.6.gz" | grep -q '^\.TH VC-EDITOR 6' || fail "no manual page for the editor"

# The installed game draws the menu from the installed data, not the source tree's: the packed
# string table gets a title of its own, and the driver draws the expected picture from it.
sed -i 's/^menu_title,Velvet Crawl,/menu_title,Velvet Crawl Packaged,/' "$R/usr/share/velvetcrawl/locale/i18n.csv"
grep -q '^menu_title,Velvet Crawl Packaged,' "$R/usr/share/velvetcrawl/locale/i18n.csv" ||
  fail "the string table has no menu_title row to change"
echo '{"cmd":"screenshot","path":"'"$E2E_TMP/expected.png"'"}' |
  "$DRIVER" --size 720x1280 --assets "$R/usr/share/velvetcrawl" >/dev/null
export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data" SDL_AUDIODRIVER=dummy
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
mkdir -p "$HOME" "$XDG_DATA_HOME" "$E2E_TMP/elsewhere"
start_xvfb
(cd "$E2E_TMP/elsewhere" && exec "$R/usr/games/velvetcrawl") >"$E2E_TMP/game.log" 2>&1 &
GAME_PID=$!
WID=$(wait_for_window) || { cat "$E2E_TMP/game.log"; fail "the installed game opened no window"; }
LAST=""
for i in $(seq 1 50); do
  if import -window "$WID" "$E2E_TMP/window.png" 2>/dev/null; then
    LAST=$(compare -metric AE -fuzz 10% "$E2E_TMP/window.png" "$E2E_TMP/expected.png" null: 2>&1 || true)
    [ "$LAST" = 0 ] && break
  fi
  sleep 0.2
done
[ "$LAST" = 0 ] || fail "the installed game does not show its menu ($LAST pixels differ)"
[ ! -s "$E2E_TMP/game.log" ] || { cat "$E2E_TMP/game.log"; fail "the installed game wrote to the terminal"; }
kill "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true

# The installed editor reads the installed data too: its window takes its title from the packed
# string table, given a title of its own here.
TITLE="Packaged Track Editor"
python3 - "$R/usr/share/velvetcrawl/locale/i18n.csv" "$TITLE" <<'RETITLE' || fail "the string table has no editor_window_title row"
import csv, sys
path, title = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
hits = [r for r in rows if r and r[0] == "editor_window_title"]
if not hits:
    sys.exit(1)
for r in hits:
    r[1:] = [title] * (len(r) - 1)
with open(path, "w", encoding="utf-8", newline="") as f:
    csv.writer(f, lineterminator="\n").writerows(rows)
RETITLE
(cd "$E2E_TMP/elsewhere" && exec "$R/usr/games/vc-editor") >"$E2E_TMP/editor.log" 2>&1 &
EDITOR_PID=$!
EDITOR_WID=""
for i in $(seq 1 100); do
  EDITOR_WID=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n 1 || true)
  [ -n "$EDITOR_WID" ] && break
  kill -0 "$EDITOR_PID" 2>/dev/null || { cat "$E2E_TMP/editor.log"; fail "the installed editor ended before its window showed"; }
  sleep 0.1
done
[ -n "$EDITOR_WID" ] || { cat "$E2E_TMP/editor.log"; fail "the installed editor opened no window titled from the installed data"; }
kill "$EDITOR_PID" 2>/dev/null || true
wait "$EDITOR_PID" 2>/dev/null || true
[ ! -s "$E2E_TMP/editor.log" ] || { cat "$E2E_TMP/editor.log"; fail "the installed editor wrote to the terminal"; }
echo "deb test passed: $(basename "$DEB")"
