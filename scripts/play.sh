#!/usr/bin/env bash
# Plays a LOCAL visit of Lettertide on the bundled demo data: installs what the
# build needs, builds the programs and the shipped data into build/, lays out a
# fresh door directory in .play/ and starts the door there at your terminal.
#   scripts/play.sh          a fresh door directory every time
#   scripts/play.sh --keep   keep .play/ (its player file, log and bulletins)
set -euo pipefail
cd "$(dirname "$0")/.."
# One line per step, so a first run (about a minute of building) never shows
# a blank terminal; a step that fails prints its output before the script ends.
step() { printf 'play.sh: %s\n' "$1"; }
quiet() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
step "installing what the build needs..."
quiet scripts/install-deps.sh
step "configuring the build in build/..."
quiet cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLT_TESTS=OFF -DLT_BENCH=OFF
step "building the programs and the shipped data (the first time takes about a minute)..."
quiet cmake --build build -j"$(nproc)"
if [ "${1:-}" != "--keep" ] || [ ! -d .play ]; then
  rm -rf .play
  mkdir -p .play
  cp build/share/demo/* .play/
  for f in LETRTIDE.SLB LETRTIDE.QTS LETRTIDE.ANS LETRTIDE.ASC; do
    [ -f "build/share/$f" ] && cp "build/share/$f" .play/
  done
fi
cd .play
step "starting a LOCAL visit in .play/..."
exec ../build/bin/LETRTIDE LOCAL
