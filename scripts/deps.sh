#!/usr/bin/env bash
# Installs the Debian packages the game needs, and only those that are missing.
# Sourced by ./run and ./test; uses sudo when not running as root.
set -euo pipefail

BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libmpg123-dev
  libfontconfig-dev libunibreak-dev nlohmann-json3-dev libfmt-dev zlib1g-dev libpng-dev
  fonts-noto-cjk fonts-dejavu-core python3-fonttools
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # SDL_mixer's decoder, the tests' reference for the streamed music.
  libsdl2-mixer-dev
  xvfb xauth xdotool x11-utils imagemagick python3 sox libsox-fmt-mp3
  # The fuzz targets: clang and its libFuzzer runtime (libclang_rt.fuzzer).
  clang libclang-rt-14-dev
  # The check that the sources follow .clang-format.
  clang-format
)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
