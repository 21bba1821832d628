#!/usr/bin/env bash
# scripts/fuzz.sh TARGET|all SECONDS [LIBFUZZER_OPTION...]: builds the libFuzzer targets in
# build-fuzz/ (clang, ASan and UBSan) and runs one target, or every target with up to
# JOBS (default nproc) at once, for SECONDS each (0: no time limit, e.g. with -runs=N).
# Seeds come from backend/fuzz/corpus/TARGET (kept in the repository); what a run learns goes
# to build-fuzz/corpus/TARGET and a crashing input to build-fuzz/crashes/TARGET/.
# Prints one line per target: executions and crashes. Fails when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh TARGET|all SECONDS [LIBFUZZER_OPTION...]}"
seconds="${2:?usage: scripts/fuzz.sh TARGET|all SECONDS [LIBFUZZER_OPTION...]}"
shift 2
build_dir="$(realpath -m "${BUILD_DIR:-build-fuzz}")"
jobs="${JOBS:-$(nproc)}"
compiler="${FUZZ_CXX:-clang++-16}"

exec 9>"/tmp/orvane-build-$(echo "$build_dir" | md5sum | cut -c1-8).lock"
flock 9
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S backend -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
    -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_WINDOW=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build_dir" --target fuzz
flock -u 9

if [ "$target" = all ]; then
  mapfile -t targets <"$build_dir/fuzz-targets.txt"
else
  grep -qx "$target" "$build_dir/fuzz-targets.txt" || { echo "no fuzz target $target" >&2; exit 2; }
  targets=("$target")
fi

# One run: its output goes to build-fuzz/logs/TARGET.log, its summary line to TARGET.result.
run_one() {
  local name="$1"; shift
  local corpus="$build_dir/corpus/$name" crashes="$build_dir/crashes/$name" log="$build_dir/logs/$name.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  local status=0
  # A 16 MB quarantine instead of ASan's 256 MB: a use after free within one input still lands
  # in it, and runs no longer spend most of their time on fresh pages (skills_tables ran 2.5
  # times faster).
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    "$build_dir/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$crashes/" "$@" "$corpus" "backend/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  local runs found
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  found="$(grep -c 'Test unit written to' "$log" || true)"
  printf '%-20s executions %-11s crashes %s%s\n' "$name" "${runs:-?}" "$found" \
    "$([ "$status" -eq 0 ] || echo "  (exit $status, see $log)")" >"$build_dir/logs/$name.result"
  printf '%s\n' "$status" >>"$build_dir/logs/$name.result"
}

for name in "${targets[@]}"; do
  rm -f "$build_dir/logs/$name.result"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$name" "$@" &
done
wait
status=0
for name in "${targets[@]}"; do
  result="$build_dir/logs/$name.result"
  if [ ! -f "$result" ]; then echo "$name: no result"; status=1; continue; fi
  head -1 "$result"
  [ "$(tail -1 "$result")" = 0 ] || status=1
done
exit "$status"
