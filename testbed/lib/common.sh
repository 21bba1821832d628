# Shared helpers of the Windows/WSL stand-ins. Sourced, never run.
# The state directory of the active testbed is $ORVANE_TESTBED.

# Every stand-in starts a process per call, and a test makes thousands of calls: these helpers
# use the shell's own commands, not helper programs.
testbed_root() {
  if [ -n "${ORVANE_TESTBED_ROOT:-}" ]; then printf '%s' "$ORVANE_TESTBED_ROOT"; return; fi
  cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}

require_state() {
  if [ -z "${ORVANE_TESTBED:-}" ] || [ ! -d "$ORVANE_TESTBED" ]; then
    echo "testbed: ORVANE_TESTBED is not set; source testbed/activate first" >&2
    exit 127
  fi
}

# Reads the distribution list, in WSL's order, into the array _tb_distros.
read_distros() {
  _tb_distros=()
  [ -f "$ORVANE_TESTBED/distros.txt" ] || return 0
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] && _tb_distros+=("$line")
  done <"$ORVANE_TESTBED/distros.txt"
  return 0
}

# Distribution names in WSL's order, one per line (the first is the default).
distro_names() {
  read_distros
  [ "${#_tb_distros[@]}" -eq 0 ] || printf '%s\n' "${_tb_distros[@]}"
}

# The first (default) distribution's name, or nothing.
default_distro() {
  read_distros
  printf '%s' "${_tb_distros[0]:-}"
}

# Whether NAME is an installed distribution (a whole line of the list).
is_distro() {
  read_distros
  local name
  for name in "${_tb_distros[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

distro_dir() { printf '%s/distros/%s' "$ORVANE_TESTBED" "$1"; }

# Prints its argument as UTF-16LE, the way wsl.exe writes its own messages. ASCII text (every
# list and most messages) is written by the shell itself: each character, then a NUL.
utf16le() {
  if [[ "$1" == *[![:ascii:]]* ]]; then printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; return; fi
  local chars=() i
  for ((i = 0; i < ${#1}; i++)); do chars+=("${1:i:1}"); done
  [ "${#chars[@]}" -eq 0 ] || printf '%s\0' "${chars[@]}"
}
