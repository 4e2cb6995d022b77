#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build-fuzz/ and runs
# each one for a few seconds from its seed corpus (fuzz/corpus/<target>/).
#
#   scripts/fuzz.sh                   every target, FUZZ_SECONDS (3) each
#   FUZZ_SECONDS=600 scripts/fuzz.sh drop_file   one target, ten minutes
#   FUZZ_SEED=0 ...                   a random seed (the default, 1, makes the
#                                     short run repeat the same inputs)
#
# New inputs the fuzzer finds go to a scratch corpus that is thrown away; a
# crash is written to build-fuzz/crashes/ and ends the script with a failure.
# Nothing is left in the temporary directory, whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-3}
cxx=${FUZZ_CXX:-clang++}
cc=${FUZZ_CC:-clang}
if ! command -v "$cxx" >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     "$cxx" -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
  echo "fuzz: no $cxx with -fsanitize=fuzzer; fuzz targets not built" >&2
  exit 1
fi

CC=$cc CXX=$cxx cmake -S . -B build-fuzz -DLT_FUZZ=ON -DLT_TESTS=OFF -DLT_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-$(nproc)}" --target fuzz_targets >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-fuzz/crashes
# The targets work in a directory of their own: every path given them is absolute.
root=$(pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

failed=0
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t/corpus" "$scratch/$t/tmp"
  start=$(date +%s%N)
  if TMPDIR="$scratch/$t/tmp" ASAN_OPTIONS=detect_leaks=1 \
     "$root/build-fuzz/fuzz/${t}_fuzz" -max_total_time="$seconds" -seed="${FUZZ_SEED:-1}" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=0 -artifact_prefix="$root/build-fuzz/crashes/${t}-" \
       "$scratch/$t/corpus" "$root/fuzz/corpus/$t" >"$scratch/$t/log" 2>&1; then
    runs=$(grep -o 'Done [0-9]* runs' "$scratch/$t/log" | grep -o '[0-9]*' || echo "?")
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    printf 'fuzz: %-16s ok, %s runs in %d.%01d s\n' "$t" "$runs" $((ms / 1000)) $((ms % 1000 / 100))
  else
    echo "fuzz: $t FAILED; input kept in build-fuzz/crashes/" >&2
    tail -n 40 "$scratch/$t/log" >&2
    failed=1
  fi
done
exit $failed
