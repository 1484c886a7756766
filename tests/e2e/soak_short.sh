#!/bin/bash
# The short version of tools/soak.sh that every ./test runs: 300 autoplay games with every option
# on and 3,000 monkey commands, with fixed seeds so that a failure replays.
# Usage: soak_short.sh GAME_BINARY VC_DRIVER   (vc-sim is expected beside vc-driver)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
exec "$ROOT/tools/soak.sh" -b "$(dirname "$2")" -g 300 -c 3000 -s 2024
