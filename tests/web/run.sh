#!/usr/bin/env bash
# Builds the web version (./web build: the libraries once into build/web-deps) and runs the browser
# test against it in headless Chromium. Skips, and says so, where Emscripten cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh

PLAYWRIGHT_VERSION=1.66.1
PLAYWRIGHT_DIR=$PWD/build/web-test

installable() { apt-cache show emscripten 2>/dev/null | grep -q '^Package: emscripten'; }
if ! command -v emcc >/dev/null 2>&1 && ! installable; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || true
  if ! installable; then
    echo "web tests skipped: Emscripten is neither installed nor installable here"
    exit 0
  fi
fi

ensure_packages chromium
command -v node >/dev/null 2>&1 || ensure_packages nodejs
command -v npm >/dev/null 2>&1 || ensure_packages npm
./web build

# playwright-core drives Debian's Chromium; it never downloads a browser of its own.
if [ ! -f "$PLAYWRIGHT_DIR/node_modules/playwright-core/package.json" ] ||
   ! grep -q "\"version\": \"$PLAYWRIGHT_VERSION\"" "$PLAYWRIGHT_DIR/node_modules/playwright-core/package.json"; then
  mkdir -p "$PLAYWRIGHT_DIR"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$PLAYWRIGHT_DIR" --no-audit --no-fund \
    --silent "playwright-core@$PLAYWRIGHT_VERSION"
fi

export VC_WEB_SITE=$PWD/build/web/site VC_PLAYWRIGHT_DIR=$PLAYWRIGHT_DIR
exec node --test tests/web/site.test.mjs tests/web/browser.test.mjs tests/web/entry.test.mjs tests/web/tabs.test.mjs \
  tests/web/editor.test.mjs
