# WSL verbs beyond the list, the status and running bash: installing WSL's distributions, the
# default version and a distribution's first start. Sourced by testbed/bin/wsl (which calls
# wsl_verb for verbs it does not know) and by lib/powershell-effects.sh; defines functions only.
#
# State: a distribution installed with --no-launch waits in distros/.pending-first-start.txt,
# unlisted, until its first start (a bare "wsl") registers it; Windows-side records (features
# enabled, default version) live in $ORVANE_TESTBED/windows/.
. "$(testbed_root)/lib/layouts.sh"

wsl_pending_file() { printf '%s/distros/.pending-first-start.txt' "$ORVANE_TESTBED"; }
wsl_pending_names() { [ -f "$(wsl_pending_file)" ] && grep -v '^$' "$(wsl_pending_file)" || true; }

# WSL itself present: wsl.exe answers and an (empty) list of distributions exists.
wsl_enable() {
  mkdir -p "$ORVANE_TESTBED/bin" "$ORVANE_TESTBED/distros"
  [ -e "$ORVANE_TESTBED/bin/wsl" ] || ln -s "$(testbed_root)/bin/wsl" "$ORVANE_TESTBED/bin/wsl"
  [ -f "$ORVANE_TESTBED/distros.txt" ] || : > "$ORVANE_TESTBED/distros.txt"
}

# wsl --install [-d NAME] [--no-launch] [other switches]: installs WSL when needed and the
# distribution (Ubuntu by default). Without --no-launch the first start happens at once. It speaks
# as wsl.exe on a Chinese Windows. The install downloads the list of distributions and the
# distribution from the internet: with ORVANE_TESTBED_WSL_INSTALL=offline that host is out of
# reach, and it fails having installed nothing.
wsl_install() {
  if [ "${ORVANE_TESTBED_WSL_INSTALL:-}" = offline ]; then
    utf16le "无法从服务器提取分发列表。无法与服务器建立连接"$'\r\n'"错误代码: Wsl/InstallDistro/WININET_E_CANNOT_CONNECT"$'\r\n'
    return 1
  fi
  local name="Ubuntu" no_launch=""
  while [ "$#" -gt 0 ]; do
    case "$1" in
      -d|--distribution) name="${2:-}"; shift 2 || shift ;;
      --no-launch|-n) no_launch=1; shift ;;
      *) shift ;;
    esac
  done
  if ! printf '%s' "$name" | grep -qE '^[A-Za-z0-9._-]+$'; then
    utf16le "Invalid distribution name: $name"$'\r\n'
    return 1
  fi
  wsl_enable
  if distro_names | grep -qxF "$name" || wsl_pending_names | grep -qxF "$name"; then
    utf16le "$name is already installed."$'\r\n'
    return 0
  fi
  utf16le "正在安装: $name"$'\r\n'
  if [ -n "$no_launch" ]; then
    echo "$name" >> "$(wsl_pending_file)"
  else
    add_distro "$name"
  fi
  utf16le "已安装 $name。"$'\r\n'
}

# A bare "wsl": the first start of a distribution waiting for it (which registers it, its user
# taken from the testbed), then a shell in the default distribution.
wsl_first_start() {
  local name; name="$(wsl_pending_names | head -n1)"
  if [ -n "$name" ]; then
    grep -vxF "$name" "$(wsl_pending_file)" > "$(wsl_pending_file).new" || true
    mv "$(wsl_pending_file).new" "$(wsl_pending_file)"
    add_distro "$name"
    utf16le "Installing, this may take a few minutes..."$'\r\n'"Installation successful!"$'\r\n'
  fi
  local default; default="$(default_distro)"
  if [ -z "$default" ]; then
    utf16le "$no_distro_message"$'\r\n'
    return 1
  fi
  run_in_distro "$default"
}

wsl_set_default_version() {
  case "${1:-}" in
    1|2) mkdir -p "$ORVANE_TESTBED/windows"
         echo "$1" > "$ORVANE_TESTBED/windows/wsl-default-version"
         utf16le "操作成功完成。"$'\r\n' ;;
    *) utf16le "Invalid command line argument: ${1:-}"$'\r\n'; return 1 ;;
  esac
}

wsl_verb() {
  case "${1:-}" in
    --install) shift; wsl_install "$@" ;;
    --set-default-version) wsl_set_default_version "${2:-}" ;;
    "") wsl_first_start ;;
    *) utf16le "Invalid command line argument: ${1:-}"$'\r\n'; return 1 ;;
  esac
}
