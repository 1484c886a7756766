#!/usr/bin/env bash
# Makes the application icon in the sizes the desktop and the browsers ask for, from the menu's
# snake icon (assets/icons/icon_snake.png, 128 x 128):
#   packaging/icons/velvetcrawl-48.png, velvetcrawl-256.png    the desktop's, transparent
#   webpage/icons/icon-192.png, icon-512.png                   the installed web app's, transparent
#   webpage/icons/icon-maskable-512.png                        for launchers that cut their own shape:
#                                                              the snake inside the inner circle
#                                                              that every mask keeps, on the
#                                                              window's colour to the edges
#   webpage/icons/apple-touch-icon.png (180 x 180)             opaque, as home screens want it
#   webpage/icons/favicon-32.png                               the browser tab's
#   packaging/icons/velvetcrawl.ico                            the Windows program's: 16, 24, 32,
#                                                              48, 64, 128 and 256 pixels (Explorer,
#                                                              the taskbar and the title bar each
#                                                              pick their own)
# The results are committed, so a build needs no ImageMagick; run this again after the snake icon
# changes. Same input, byte-identical output.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() { echo "make_app_icons.sh: $*" >&2; exit 1; }
command -v convert >/dev/null || fail "needs ImageMagick's convert (apt-get install imagemagick)"
src=assets/icons/icon_snake.png
# The colour around the board (WINDOW_BG in ui/colors.hpp), which the page fills its edges with.
background='#121217'
mkdir -p packaging/icons webpage/icons

# Writes the last argument as an RGBA PNG without dates, from convert's other arguments.
png_out() {
  local out=${*: -1}
  convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "PNG32:$out"
  echo "wrote $out"
}
check_size() {
  [ "$(identify -format '%wx%h' "$1")" = "$2x$2" ] || fail "$1 is not $2x$2"
}

# The snake alone, scaled to fill a square of the given size.
plain() {
  png_out "$src" -filter Lanczos -resize "$1x$1" "$2"
  check_size "$2" "$1"
}
# The snake scaled to `inner` pixels, centred on an opaque square of `size` pixels.
on_background() {
  local size=$1 inner=$2 out=$3
  png_out -size "${size}x${size}" "xc:$background" \( "$src" -filter Lanczos -resize "${inner}x${inner}" \) \
    -gravity center -composite "$out"
  check_size "$out" "$size"
}

plain 48 packaging/icons/velvetcrawl-48.png
plain 256 packaging/icons/velvetcrawl-256.png
plain 192 webpage/icons/icon-192.png
plain 512 webpage/icons/icon-512.png
plain 32 webpage/icons/favicon-32.png
# A mask keeps at least the circle of 80 % of the side around the centre: a square of 56 % of the
# side stands wholly inside it, whichever shape is cut.
on_background 512 288 webpage/icons/icon-maskable-512.png
on_background 180 144 webpage/icons/apple-touch-icon.png

ico=packaging/icons/velvetcrawl.ico
convert "$src" -filter Lanczos -strip -define icon:auto-resize=256,128,64,48,32,24,16 "$ico"
[ "$(identify -format '%w ' "$ico")" = "256 128 64 48 32 24 16 " ] || fail "$ico lacks a size"
echo "wrote $ico"

