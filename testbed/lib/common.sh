# Shared helpers of the Windows/WSL stand-ins. Sourced, never run.
# The state directory of the active testbed is $ORVANE_TESTBED.

testbed_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

require_state() {
  if [ -z "${ORVANE_TESTBED:-}" ] || [ ! -d "$ORVANE_TESTBED" ]; then
    echo "testbed: ORVANE_TESTBED is not set; source testbed/activate first" >&2
    exit 127
  fi
}

# Distribution names in WSL's order, one per line (the first is the default).
distro_names() { [ -f "$ORVANE_TESTBED/distros.txt" ] && grep -v '^$' "$ORVANE_TESTBED/distros.txt" || true; }

distro_dir() { printf '%s/distros/%s' "$ORVANE_TESTBED" "$1"; }

# Prints its argument as UTF-16LE, the way wsl.exe writes its own messages.
utf16le() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
