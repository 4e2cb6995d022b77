#!/usr/bin/env bash
# Installs the build's needs, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-test/, runs every test, then gives
# every fuzz target a short run (scripts/fuzz.sh; FUZZ_SECONDS=0 skips it),
# then builds the release archives into dist/ and checks them (scripts/release.sh
# and build-test/tests/release_checks; as root only, RELEASE=0 skips them): the
# x86_64 one, and the ARM ones where qemu-user can run their programs
# (RELEASE_MACHINES="x86_64" or any list picks).
# The last line repeats the test count (the release checks counted in it),
# so it stands at the end of the output.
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
release_passed=0
release_failed=0
if [ "${RELEASE:-1}" != 0 ] && [ "$(id -u)" -eq 0 ]; then
  machines=${RELEASE_MACHINES:-x86_64}
  if [ -z "${RELEASE_MACHINES:-}" ] && command -v qemu-aarch64 >/dev/null && command -v qemu-arm >/dev/null; then
    machines="x86_64 aarch64 armhf"
  fi
  # shellcheck disable=SC2086
  scripts/release.sh $machines
  LT_RELEASE_DIST="$(pwd)/dist" LT_RELEASE_MACHINES="$machines" \
    LT_BUILDROOT="${LT_BUILDROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/lettertide/buildroot-bullseye}" \
    build-test/tests/release_checks --gtest_brief=1 >build-test/release.log 2>&1 || true
  cat build-test/release.log
  release_passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' build-test/release.log | tail -n 1)
  release_failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' build-test/release.log | tail -n 1)
  release_passed=${release_passed:-0}
  release_failed=${release_failed:-0}
  # A checks program that ran nothing (or crashed) counts as one failure.
  if [ $((release_passed + release_failed)) -eq 0 ]; then release_failed=1; fi
  echo "release checks ($machines): $release_passed passed, $release_failed failed"
else
  echo "release checks: not run (RELEASE=0, or not root)"
fi
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' build-test/ctest.log | tail -n 1)
total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
failed=$(echo "$summary" | sed -E 's/.*, ([0-9]+) tests failed.*/\1/')
echo "tests: $((total - failed + release_passed)) passed, $((failed + release_failed)) failed"
[ "$((failed + release_failed))" -eq 0 ]
