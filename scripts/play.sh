#!/usr/bin/env bash
# Plays a LOCAL visit of Lettertide on the bundled demo data: installs what the
# build needs, builds the programs and the shipped data into build/, lays out a
# fresh door directory in .play/ and starts the door there at your terminal.
#   scripts/play.sh          a fresh door directory every time
#   scripts/play.sh --keep   keep .play/ (its player file, log and bulletins)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLT_TESTS=OFF -DLT_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
if [ "${1:-}" != "--keep" ] || [ ! -d .play ]; then
  rm -rf .play
  mkdir -p .play
  cp build/share/demo/* .play/
  for f in LETRTIDE.SLB LETRTIDE.QTS LETRTIDE.ANS LETRTIDE.ASC; do
    [ -f "build/share/$f" ] && cp "build/share/$f" .play/
  done
fi
cd .play
exec ../build/bin/LETRTIDE LOCAL
