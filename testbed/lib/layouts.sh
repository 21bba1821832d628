# The layers that scenarios are built of; each layer starts from the one before it.
# Sourced by testbed/scenario, with $root the testbed folder.

# Windows without WSL: cmd and PowerShell exist, wsl.exe does not.
layout_no_wsl() {
  rm -rf "$ORVANE_TESTBED/bin" "$ORVANE_TESTBED/distros" "$ORVANE_TESTBED/distros.txt"
  mkdir -p "$ORVANE_TESTBED/bin" "$ORVANE_TESTBED/run"
  ln -s "$root/bin/cmd" "$ORVANE_TESTBED/bin/cmd"
  ln -s "$root/bin/powershell" "$ORVANE_TESTBED/bin/powershell"
}

# WSL installed, no distribution yet.
layout_no_distro() {
  layout_no_wsl
  ln -s "$root/bin/wsl" "$ORVANE_TESTBED/bin/wsl"
  : > "$ORVANE_TESTBED/distros.txt"
}

# WSL with the distribution "Ubuntu"; its default user has a home; no agent.
layout_fresh() {
  layout_no_distro
  add_distro Ubuntu
}

# add_distro NAME: appends a distribution with an empty home.
add_distro() {
  mkdir -p "$(distro_dir "$1")/home" "$(distro_dir "$1")/bin"
  echo "$1" >> "$ORVANE_TESTBED/distros.txt"
}
