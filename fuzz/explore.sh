#!/usr/bin/env bash
# Explores with the fuzz targets beyond the committed corpus: fuzz/explore.sh [SECONDS] [TARGET...]
# (600 s per target by default, one job per core, the corpus kept in build/fuzz/corpus between
# runs). See fuzz/run.sh.
exec "$(dirname "$0")/run.sh" --explore "$@"
