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
# by each Windows stand-in with its own path and arguments: it rebuilds the line as Windows
# would hold it (the program's path in double quotes, each argument quoted as Windows programs
# quote them) and, when it is too long, writes on standard error what the back end's runner
# answers when a start fails, then exits without doing anything. Most calls are far below the
# limit, which the shell sees at once (quoting at most doubles a character); only long ones
# are measured exactly.
refuse_too_long_command_line() {
  local program="$1" bound=$((${#1} + 2)) arg
  shift
  for arg in "$@"; do bound=$((bound + 2 * ${#arg} + 3)); done
  [ "$bound" -le 32766 ] && return 0
  python3 - "$program" "$@" <<'PY' && return 0
import os, sys

def windows_argument(arg):
    quote = arg == "" or " " in arg or "\t" in arg
    out, backslashes = [], 0
    for c in arg:
        if c == "\\":
            backslashes += 1
        else:
            if c == '"':
                out.append("\\" * (backslashes + 1))
            backslashes = 0
        out.append(c)
    if quote:
        out = ['"'] + out + ["\\" * backslashes, '"']
    return "".join(out)

words = [os.fsencode(a).decode("utf-8", "replace") for a in sys.argv[1:]]
line = '"' + words[0] + '"' + "".join(" " + windows_argument(w) for w in words[1:])
sys.exit(0 if len(line.encode("utf-16-le")) // 2 <= 32766 else 1)
PY
  printf '%s\n' "执行失败: The filename or extension is too long. (os error 206)" >&2
  exit 206
}
