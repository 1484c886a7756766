#!/usr/bin/env bash
# Makes the application icon in the sizes the desktop asks for, from the menu's snake icon
# (assets/icons/icon_snake.png, 128 x 128, installed as it is): packaging/icons/velvetcrawl-48.png
# and packaging/icons/velvetcrawl-256.png, and the Windows icon packaging/icons/velvetcrawl.ico
# (16, 24, 32, 48, 64, 128 and 256 pixels: Explorer, the taskbar and the title bar each pick
# their own). The results are committed, so a build needs no
# ImageMagick; run this again after the snake icon changes. Same input, byte-identical output.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() { echo "make_app_icons.sh: $*" >&2; exit 1; }
command -v convert >/dev/null || fail "needs ImageMagick's convert (apt-get install imagemagick)"
src=assets/icons/icon_snake.png
mkdir -p packaging/icons
for size in 48 256; do
  out="packaging/icons/velvetcrawl-${size}.png"
  convert "$src" -filter Lanczos -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:$out"
  [ "$(identify -format '%wx%h' "$out")" = "${size}x${size}" ] || fail "$out is not ${size}x${size}"
  echo "wrote $out"
done
ico=packaging/icons/velvetcrawl.ico
convert "$src" -filter Lanczos -strip -define icon:auto-resize=256,128,64,48,32,24,16 "$ico"
[ "$(identify -format '%w ' "$ico")" = "256 128 64 48 32 24 16 " ] || fail "$ico lacks a size"
echo "wrote $ico"
