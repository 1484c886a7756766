#!/usr/bin/env bash
# Libraries built from Debian's source packages into a prefix of our own, for the builds that
# cannot use the system's: the web build (./web) and the Windows build (./windows).
# Sourced; the caller sets DEPS (its folder), SRC, LOGS, STAMPS, RECIPE and BUILD_NAME.

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian's source packages need deb-src entries: the same mirror and key as the deb entries.
ensure_deb_src() {
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package: zlib'; then return 0; fi
  local list=/etc/apt/sources.list.d/debian.sources uri=http://deb.debian.org/debian
  local key=/usr/share/keyrings/debian-archive-keyring.gpg
  if [ -f "$list" ]; then
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' "$list")
    key=$(awk '/^Signed-By:/ {print $2; exit}' "$list")
  fi
  echo "Adding deb-src entries for bookworm ($uri)"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: %s\n' \
    "${uri:-http://deb.debian.org/debian}" "${key:-/usr/share/keyrings/debian-archive-keyring.gpg}" |
    as_root tee /etc/apt/sources.list.d/velvetcrawl-src.sources >/dev/null
  as_root apt-get update -qq
}

# Unpacks a source package into $SRC/<package>, once.
fetch_source() {
  local pkg=$1
  [ -d "$SRC/$pkg" ] && return 0
  local tmp=$SRC/.get-$pkg
  rm -rf "$tmp" && mkdir -p "$tmp"
  if ! (cd "$tmp" && apt-get source -qq "$pkg" >"$LOGS/source-$pkg.log" 2>&1); then
    rm -rf "$tmp" && mkdir -p "$tmp"
    fetch_newer_source "$pkg" "$tmp" || { cat "$LOGS/source-$pkg.log" >&2; return 1; }
  fi
  local dir
  dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$dir" ] || { echo "no source tree for $pkg" >&2; return 1; }
  mv "$dir" "$SRC/$pkg"
  rm -rf "$tmp"
}

# The mirror has lost some of bookworm's older tarballs (libunibreak 1.1's among them): take the
# package from the next release instead, through a private apt list that leaves the system's alone.
fetch_newer_source() {
  local pkg=$1 dest=$2 apt=$DEPS/apt-trixie
  mkdir -p "$apt/lists/partial"
  local uri=http://deb.debian.org/debian
  [ -f /etc/apt/sources.list.d/debian.sources ] &&
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uri:-http://deb.debian.org/debian} trixie main" \
    >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists")
  echo "  $pkg: bookworm's source is not on the mirror, taking trixie's"
  apt-get "${opts[@]}" update -qq >>"$LOGS/source-$pkg.log" 2>&1 &&
    (cd "$dest" && apt-get "${opts[@]}" source -qq "$pkg" >>"$LOGS/source-$pkg.log" 2>&1)
}

# Runs one library's build with its output in a log; prints the log's end when it fails.
step() {
  local name=$1
  shift
  [ -f "$STAMPS/$name.$RECIPE" ] && return 0
  echo "  building $name"
  if ! "$@" >"$LOGS/$name.log" 2>&1; then
    echo "$BUILD_NAME: building $name failed; the end of $LOGS/$name.log:" >&2
    tail -n 40 "$LOGS/$name.log" >&2
    return 1
  fi
  touch "$STAMPS/$name.$RECIPE"
}
