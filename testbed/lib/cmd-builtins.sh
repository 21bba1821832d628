# Built-ins of cmd.exe that the back end uses, as bash functions for the cmd stand-in.

# "start" opens a visible console on Windows; here it records what it would run and
# runs it in the background, detached, as the console would.
start() {
  local log="$ORVANE_TESTBED/consoles.log"
  printf '%s\n' "$*" >> "$log"
  # A first quoted word is the window title.
  if [ "$#" -gt 0 ] && [[ "$1" != -* ]] && [ "$#" -gt 1 ] && ! command -v "$1" >/dev/null 2>&1; then shift; fi
  [ "$#" -eq 0 ] && return 0
  # Its pid is kept in run/, so that whoever ends the testbed can end the console too.
  ( "$@" </dev/null >>"$ORVANE_TESTBED/consoles.out" 2>&1 &
    mkdir -p "$ORVANE_TESTBED/run" && echo "$!" > "$ORVANE_TESTBED/run/console-$!.pid" )
  return 0
}
