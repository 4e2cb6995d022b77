#!/usr/bin/env bash
# Installs the build's needs, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/, runs every test, then gives
# every fuzz target a short run (scripts/fuzz.sh; FUZZ_SECONDS=0 skips it).
# The last line repeats the test count, so it stands at the end of the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DLT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
ctest --test-dir build-test --output-on-failure -j"$(nproc)" | tee build-test/ctest.log
if [ "${FUZZ_SECONDS:-3}" != 0 ]; then
  scripts/fuzz.sh
fi
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' build-test/ctest.log | tail -n 1)
total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
failed=$(echo "$summary" | sed -E 's/.*, ([0-9]+) tests failed.*/\1/')
echo "tests: $((total - failed)) passed, $failed failed"
