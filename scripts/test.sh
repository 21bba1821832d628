#!/usr/bin/env bash
# Runs every test: back end (format check; plain and with ASan/UBSan, warnings as errors), fuzz
# targets, testbed stand-ins, page, end to end.
# On a fresh Debian 12 machine (as root) it first installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
status=0
# Each step's duration, printed at the end however the run ends.
durations=()
current=""
end_step() {
  [ -n "$current" ] && durations+=("$(printf '%6d s  %s' $((SECONDS - started)) "$current")")
  current=""
}
print_durations() {
  end_step
  printf '\n==== durations ====\n'
  printf '%s\n' "${durations[@]}"
  printf '%6d s  total\n' "$SECONDS"
}
trap print_durations EXIT
step() {
  end_step
  printf '\n==== %s ====\n' "$*"
  current="$*" started=$SECONDS
}
run() { "$@" || { echo "FAILED: $*"; status=1; }; }

step "dependencies"
scripts/install-deps.sh

step "back end: format"
run scripts/format.sh --check

# Every suite runs once. The window suite needs the window layer, and the hostile-value and
# killed-save suites spend their time in bash and the stand-ins, not in our code's memory: the
# plain build runs these. All others run in the sanitizer build, which is the same unoptimised
# build with the checks added.
plain_suites='^(window|hostile|durability)$'
step "back end: build"
CMAKE_ARGS="-DORVANE_WERROR=ON -DORVANE_UNITY_TESTS=ON" scripts/build.sh \
  test_window test_hostile test_durability orvane-bench-backend orvane-bare-window
step "back end: tests (window, hostile values, killed saves)"
run ctest --test-dir build --output-on-failure -j "$jobs" -L "$plain_suites"

step "back end with ASan and UBSan: build"
BUILD_DIR=build-asan CMAKE_ARGS="-DORVANE_SANITIZE=ON -DORVANE_WERROR=ON -DORVANE_UNITY_TESTS=ON \
  -DORVANE_BUILD_WINDOW=OFF -DORVANE_BUILD_BENCH=OFF" scripts/build.sh
step "back end with ASan and UBSan: tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "$plain_suites"

step "fuzz targets (20 s each)"
run nice scripts/fuzz.sh all 20

if [ -d testbed/tests ]; then
  step "testbed stand-ins"
  run python3 -m unittest discover -s testbed/tests
fi

if [ -f package.json ]; then
  step "page"
  run npm test --silent
fi

for extra in scripts/test-e2e.sh scripts/test-webkit.sh scripts/test-windows.sh; do
  if [ -x "$extra" ]; then
    step "$extra"
    run "$extra"
  fi
done

exit "$status"
