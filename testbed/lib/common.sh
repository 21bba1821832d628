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

# CreateProcessW refuses a command line longer than 32,767 UTF-16 characters (its closing NUL
# included) with error 206, and then nothing starts; Linux takes far longer ones. Called first
# by each Windows stand-in with its own path and arguments: it measures the line as Windows
# would hold it (the program's path in double quotes, each argument quoted as Windows programs
# quote them) and, when it is too long, writes on standard error what the back end's runner
# answers when a start fails, then exits without doing anything. Counted on bytes (the C
# locale), where the shell's substitutions are fast.
refuse_too_long_command_line() {
  local LC_ALL=C arg rest less quotes
  _tb_utf16_units "$1"
  local units=$((_tb_units + 2))
  shift
  for arg in "$@"; do
    _tb_utf16_units "$arg"
    units=$((units + 1 + _tb_units))
    # A backslash before each double quote, and the backslashes before it doubled.
    quotes=${arg//[^\"]/}
    units=$((units + ${#quotes}))
    rest=$arg
    while [[ $rest == *'\"'* ]]; do
      less=${rest//'\"'/'"'}
      units=$((units + ${#rest} - ${#less}))
      rest=$less
    done
    # An empty argument or one with a blank or tab is quoted; its trailing backslashes doubled.
    if [ -z "$arg" ] || [[ $arg == *[$' \t']* ]]; then
      units=$((units + 2))
      rest=$arg
      while [[ $rest == *'\' ]]; do rest=${rest%'\'}; units=$((units + 1)); done
    fi
  done
  [ "$units" -le 32766 ] && return 0
  printf '%s\n' "执行失败: The filename or extension is too long. (os error 206)" >&2
  exit 206
}

# The UTF-16 length of UTF-8 text, into _tb_units: one unit per character (every byte but the
# continuation bytes), two for a character beyond the BMP (its lead byte F0 to F4). Call it
# in the C locale.
_tb_utf16_units() {
  local continuation=${1//[^$'\x80'-$'\xbf']/} beyond=${1//[^$'\xf0'-$'\xf4']/}
  _tb_units=$((${#1} - ${#continuation} + ${#beyond}))
}
