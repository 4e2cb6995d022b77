#!/usr/bin/env bash
# Installs the build's needs, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/, runs every test, then gives
# every fuzz target a short run (scripts/fuzz.sh; FUZZ_SECONDS=0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DLT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
if [ "${FUZZ_SECONDS:-3}" != 0 ]; then
  scripts/fuzz.sh
fi
