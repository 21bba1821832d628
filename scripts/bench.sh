#!/usr/bin/env bash
# scripts/bench.sh: the project's benchmarks, printed in one run; no figure fails the run.
#   - the window against a bare WebKitGTK window of our own (backend/bench/bare_window.cpp),
#     both from the Release build (build-release/), started in turns BENCH_STARTS times (7):
#     process start to the page's first command (check_environment in the log, testbed
#     scenario "installed") or to the bare page's one message; PSS summed over the process
#     and its WebKit processes once settled, from BENCH_SETTLE seconds (3) after that, the
#     web process apart;
#   - the page script's size, raw and with Brotli at quality 11, and the same summed over the
#     chunks that it fetches later;
#   - the back end's Google Benchmark figures (medians of BENCH_REPETITIONS runs, 5).
# Under Xvfb when there is no display. Everything it starts it ends, by pid, before it exits.
# Run it in a private network namespace when others use the machine's ports:
#   unshare -n bash -c 'ip link set lo up; scripts/bench.sh'
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
starts="${BENCH_STARTS:-7}"
settle="${BENCH_SETTLE:-3}"
repetitions="${BENCH_REPETITIONS:-5}"
build_dir=build-release
bin="$repo/$build_dir/bin"
first_command="[环境] 检查系统环境"
step() { printf '\n==== %s ====\n' "$*"; }

step "dependencies"
scripts/install-deps.sh
step "Release build ($build_dir)"
# The build yields to others on a shared machine; the measuring below does not.
BUILD_DIR="$build_dir" BUILD_TYPE=Release CMAKE_ARGS="-DORVANE_BUILD_TESTS=OFF" \
  nice scripts/build.sh orvane-manager orvane-bare-window orvane-bench-backend orvane-brotli-size

work="$(mktemp -d /tmp/orvane-bench-XXXXXX)"
started=()  # every process this script started, ended on exit
running() { local state; state="$(ps -o stat= -p "$1" 2>/dev/null)" && [[ $state != Z* ]]; }
stop_pid() {  # ends one process and waits until it is gone (it may not be our child)
  local pid="$1" i
  if kill "$pid" 2>/dev/null; then
    for i in $(seq 50); do running "$pid" || break; sleep 0.1; done
    if running "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  wait "$pid" 2>/dev/null || true
}
forget() {  # drops a pid from the list of started processes once it has been ended
  local kept=() pid
  for pid in "${started[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  started=("${kept[@]}")
}
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}
# Ends a process and what it started (a window and its WebKit processes).
stop_tree() {
  local pid children
  children="$(descendants "$1")"
  stop_pid "$1"
  for pid in $children; do stop_pid "$pid"; done
  forget "$1"
}
cleanup() {
  local pid f
  for pid in "${started[@]}"; do stop_tree "$pid"; done
  for f in "$work"/testbed/run/*.pid; do [ -f "$f" ] && stop_pid "$(cat "$f")"; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The bench's own profile and testbed; log times in UTC so that they read as epoch seconds.
export HOME="$work/home" TZ=UTC
mkdir -p "$HOME"
. testbed/activate "$work/testbed" installed >/dev/null
log="$HOME/.orvane-manager/logs/app.log"

if [ -z "${DISPLAY:-}" ]; then
  exec {display_fd}>"$work/display"
  Xvfb -displayfd "$display_fd" -screen 0 1440x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  started+=($!)
  exec {display_fd}>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  screen="Xvfb $DISPLAY"
else
  screen="display $DISPLAY"
fi

# "PSS DIRTY" of one process in kB. PSS splits shared pages among all who map them, so other
# programs' WebKit processes on the machine move it; private dirty pages (heap, script, layers)
# are the process's own whatever else runs.
memory_kb() {
  awk '/^Pss:/ { p = $2 } /^Private_Dirty:/ { u = $2 } END { print p + 0, u + 0 }' \
    "/proc/$1/smaps_rollup" 2>/dev/null || echo "0 0"
}
# "TOTAL WEB PRIVATE" in kB: PSS of the process and its WebKit processes, of the web process
# alone, and the private dirty memory of the whole tree.
tree_pss() {
  local total web private pid name pss own
  read -r total private < <(memory_kb "$1")
  web=0
  for pid in $(descendants "$1"); do
    name="$(cat "/proc/$pid/comm" 2>/dev/null || true)"
    [[ $name == WebKit* ]] || continue
    read -r pss own < <(memory_kb "$pid")
    total=$((total + pss))
    private=$((private + own))
    [[ $name == WebKitWebProces* ]] && web=$((web + pss))
  done
  echo "$total $web $private"
}
# The tree's "TOTAL WEB PRIVATE" once the first screen has settled: from $settle s after the
# first command (or message), read each second until two readings are within 1% (30 s at most),
# so that a slow start on a loaded machine is not read half-drawn.
settled_pss() {
  local last now _
  sleep "$settle"
  now="$(tree_pss "$1")"
  for _ in $(seq 30); do
    last="$now"
    sleep 1
    now="$(tree_pss "$1")"
    awk -v a="${last%% *}" -v b="${now%% *}" 'BEGIN { d = b - a; exit !(d * 100 < a && -d * 100 < a) }' && break
  done
  echo "$now"
}
# Waits up to 60 s for command $1 to succeed while process $2 runs.
wait_for() {
  local i
  for i in $(seq 1200); do
    eval "$1" && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# A window that ended before its memory was read has no figure: the run stops and says so.
ended_early() {
  running "$1" && return 0
  local code=0
  wait "$1" 2>/dev/null || code=$?
  echo "$2 ended (exit status $code) before its memory was read; its output:" >&2
  tail -n 20 "$3" >&2
  return 1
}
# One start of our window: "SECONDS TOTAL_KB WEB_KB PRIVATE_KB" into $result.
start_ours() {
  local offset t0 pid line stamp
  offset=$(stat -c %s "$log" 2>/dev/null || echo 0)
  t0=$EPOCHREALTIME
  "$bin/orvane-manager" >>"$work/ours.out" 2>&1 &
  pid=$!
  started+=("$pid")
  if ! wait_for 'tail -c +$((offset + 1)) "$log" 2>/dev/null >"$work/log.part"; grep -qF "$first_command" "$work/log.part"' "$pid"; then
    echo "the window's page sent no first command; its output:" >&2
    tail -n 20 "$work/ours.out" >&2
    return 1
  fi
  line="$(grep -m1 -F "$first_command" "$work/log.part")"
  stamp="${line:1:23}"  # [YYYY-MM-DD HH:MM:SS.mmm]
  result="$(awk -v a="$t0" -v b="$(date -u -d "$stamp" +%s.%N)" 'BEGIN { printf "%.3f", b - a }') $(settled_pss "$pid")"
  ended_early "$pid" "the window" "$work/ours.out" || return 1
  stop_tree "$pid"
}

# One start of the bare window: "SECONDS TOTAL_KB WEB_KB PRIVATE_KB" into $result.
start_bare() {
  local out="$work/bare.out" t0 pid t1
  : >"$out"
  t0=$EPOCHREALTIME
  "$bin/orvane-bare-window" >"$out" 2>"$work/bare.err" &
  pid=$!
  started+=("$pid")
  if ! wait_for 'grep -q "^message " "$out"' "$pid"; then
    echo "the bare window posted no message; its output:" >&2
    tail -n 20 "$work/bare.err" >&2
    return 1
  fi
  t1="$(awk '/^message / { print $2; exit }' "$out")"
  result="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }') $(settled_pss "$pid")"
  ended_early "$pid" "the bare window" "$work/bare.err" || return 1
  stop_tree "$pid"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.0f MB", kb * 1024 / 1e6 }'; }

step "windows: $starts starts each, in turns, on $screen (testbed scenario installed)"
: >"$work/ours.txt"
: >"$work/bare.txt"
result=""
for i in $(seq "$starts"); do
  start_ours
  ours="$result"
  start_bare
  bare="$result"
  echo "$ours" >>"$work/ours.txt"
  echo "$bare" >>"$work/bare.txt"
  read -r os ot ow op <<<"$ours"
  read -r bs bt bw bp <<<"$bare"
  printf 'start %d: ours %s s, PSS %s, web %s, private %s; bare %s s, PSS %s, web %s, private %s\n' "$i" \
    "$os" "$(mb "$ot")" "$(mb "$ow")" "$(mb "$op")" "$bs" "$(mb "$bt")" "$(mb "$bw")" "$(mb "$bp")"
done

step "page script"
# The script that the document loads, apart from the chunks it fetches later (the reply view,
# one per grammar).
page_script="$repo/dist$(grep -o '<script[^>]* src="[^"]*"' "$repo/dist/index.html" | head -1 | sed 's/.* src="\([^"]*\)"/\1/')"
"$bin/orvane-brotli-size" "$page_script" >"$work/script.txt"
chunks=()
for file in "$repo"/dist/assets/*.js; do [ "$file" = "$page_script" ] || chunks+=("$file"); done
if ((${#chunks[@]})); then "$bin/orvane-brotli-size" "${chunks[@]}" >"$work/chunks.txt"; else : >"$work/chunks.txt"; fi

step "back end (Google Benchmark, $repetitions repetitions)"
"$bin/orvane-bench-backend" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/backend.json" --benchmark_out_format=json

ours_s=$(column_median "$work/ours.txt" 1)
bare_s=$(column_median "$work/bare.txt" 1)
ours_kb=$(column_median "$work/ours.txt" 2)
bare_kb=$(column_median "$work/bare.txt" 2)
ours_web=$(column_median "$work/ours.txt" 3)
bare_web=$(column_median "$work/bare.txt" 3)
ours_private=$(column_median "$work/ours.txt" 4)
bare_private=$(column_median "$work/bare.txt" 4)

step "figures (Release, $screen, medians of $starts starts; noisy on a loaded machine)"
awk -v o="$ours_s" -v b="$bare_s" 'BEGIN {
  printf "start to first command: ours %.3f s, bare %.3f s (to its message), ratio %.2fx (target 1.15x or less)\n", o, b, o / b }'
printf 'PSS after the first screen: ours %s, bare %s, difference %+.0f MB (target +60 MB or less)\n' \
  "$(mb "$ours_kb")" "$(mb "$bare_kb")" "$(awk -v a="$ours_kb" -v b="$bare_kb" 'BEGIN { print (a - b) * 1024 / 1e6 }')"
printf '  of which the web process: ours %s, bare %s, difference %+.0f MB\n' \
  "$(mb "$ours_web")" "$(mb "$bare_web")" "$(awk -v a="$ours_web" -v b="$bare_web" 'BEGIN { print (a - b) * 1024 / 1e6 }')"
printf '  private dirty memory of the tree: ours %s, bare %s, difference %+.0f MB\n' \
  "$(mb "$ours_private")" "$(mb "$bare_private")" \
  "$(awk -v a="$ours_private" -v b="$bare_private" 'BEGIN { print (a - b) * 1024 / 1e6 }')"
while read -r raw brotli file; do
  printf 'page script %s: %s bytes, Brotli 11: %s bytes (target 200 KB or less)\n' "${file#"$repo"/}" "$raw" "$brotli"
done <"$work/script.txt"
awk '{ n++; raw += $1; brotli += $2; if ($1 > most) { most = $1; largest = $3; largest_brotli = $2 } }
  END { if (n) { sub(".*/", "", largest)
    printf "later chunks: %d files, %d bytes, Brotli 11: %d bytes; the largest %s: %d bytes, Brotli 11: %d bytes\n",
      n, raw, brotli, largest, most, largest_brotli } }' "$work/chunks.txt"
python3 - "$work/backend.json" <<'EOF'
import json, sys
# Medians of the repetitions; with one repetition there are no aggregates, only the runs.
runs = json.load(open(sys.argv[1]))["benchmarks"]
medians = [b for b in runs if b.get("aggregate_name") == "median"]
rows = {b["run_name"]: b for b in (medians or runs)}
def us(name):
    b = rows[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale
def ms(name): return us(name) / 1e3
print(f"dispatch of a trivial synchronous command: {us('BM_DispatchSyncCommand'):.2f} us "
      f"(target 20 us or less); through the bridge from message to answer text: {us('BM_BridgeSyncCommand'):.2f} us")
r = rows["BM_RunnerOverBareSpawn/real_time"]
print(f"runner call {r['runner_us']:.0f} us against a bare posix_spawn {r['bare_us']:.0f} us: "
      f"{r['ratio']:.3f}x (target 1.05x or less)")
lines = int(rows["BM_ConfigYamlRead"]["lines"])
print(f"config.yaml of {lines:,} lines: read {ms('BM_ConfigYamlRead'):.1f} ms, write {ms('BM_ConfigYamlWrite'):.1f} ms")
print(f"skills table reader, {int(rows['BM_SkillsTableRead']['rows']):,} rows: {ms('BM_SkillsTableRead'):.2f} ms")
EOF
echo "bench.sh took ${SECONDS} s"
