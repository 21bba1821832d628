#!/usr/bin/env bash
# scripts/run.sh [SCENARIO]: runs the program on the testbed. Installs what is missing, builds
# the window, activates the testbed in ~/.orvane-testbed (ORVANE_TESTBED_DIR chooses another
# folder) and opens the window. The first run lays out the scenario "fresh"; later runs keep
# the state that earlier ones left, unless a SCENARIO is named, which is laid out anew.
# Without a display the window runs under Xvfb: once the page is shown a screenshot is saved,
# the window is closed and the script says where the screenshot is.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"

scripts/install-deps.sh
scripts/build.sh orvane-manager orvane-screenshot

state="${ORVANE_TESTBED_DIR:-$HOME/.orvane-testbed}"
if [ -n "${1:-}" ] || [ ! -f "$state/scenario" ]; then
  . testbed/activate "$state" "${1:-fresh}" >/dev/null
else
  # The testbed's environment, without laying the scenario out again.
  export ORVANE_TESTBED="$(cd "$state" && pwd)" ORVANE_TESTBED_ROOT="$repo/testbed"
  export PATH="$ORVANE_TESTBED/bin:$ORVANE_TESTBED_ROOT/tools:$PATH"
  . testbed/settings.sh
fi
echo "testbed: $ORVANE_TESTBED (scenario $(cat "$ORVANE_TESTBED/scenario"))"
log="$HOME/.orvane-manager/logs/app.log"
echo "application log: $log"

if [ -n "${DISPLAY:-}" ]; then
  exec build/bin/orvane-manager
fi

shot="$ORVANE_TESTBED/window.png"
start=$(stat -c %s "$log" 2>/dev/null || echo 0)
xvfb-run -a -s '-screen 0 1440x900x24' bash -c '
  build/bin/orvane-manager >"$4" 2>&1 & pid=$!
  # The page has started once its first command (the environment check) is in the log.
  for i in $(seq 150); do
    tail -c +$(($2 + 1)) "$1" 2>/dev/null | grep -qF "[环境] 检查系统环境" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
  sleep 3  # the answers of the first calls, and the page drawing them
  build/bin/orvane-screenshot "$3" 20; code=$?
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  exit $code' _ "$log" "$start" "$shot" "$ORVANE_TESTBED/window.out"
echo "no display: the window ran under Xvfb; screenshot: $shot"
