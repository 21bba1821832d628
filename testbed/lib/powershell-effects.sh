# Effects of the installer scripts on the testbed. Sourced by testbed/bin/powershell, which calls
# powershell_effects SCRIPT first. A script that enables WSL or installs a distribution is run
# here line by line, as far as those scripts go (Write-Host, assignments of a native command's
# output, if blocks over such values, native commands, exit); its output is printed and the
# stand-in exits with its exit code. Any other script returns to the stand-in unchanged.
#
# Windows' own wsl.exe is there even before WSL is: without the testbed's wsl link it answers
# that WSL 2 is not installed, and its --install installs WSL along with the distribution.
. "$(testbed_root)/lib/wsl-verbs.sh"

declare -A ps_text ps_count ps_first ps_saved_encoding
ps_exit_code=""
# [Console]::OutputEncoding: how PowerShell decodes a native program's output (and encodes its
# own). By default the system code page, in which each byte is one character: wsl.exe's UTF-16LE
# then shows a NUL after every letter, and no text test on it matches. "unicode" once a script
# sets [System.Text.Encoding]::Unicode.
ps_encoding=codepage

ps_trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# A native command's bytes as PowerShell reads them, one line per line. A shell variable cannot
# hold a NUL, so a kept NUL becomes the control character U+0001, which matches no text either.
ps_decode() {
  local file="$1"
  if [ "$ps_encoding" = unicode ]; then
    iconv -f UTF-16LE -t UTF-8 < "$file"
  else
    tr '\0' '\001' < "$file"
  fi | sed 's/\r$//; s/\r/\n/g'
}

# Text that PowerShell itself prints, in the console's output encoding.
ps_print() {
  if [ "$ps_encoding" = unicode ]; then printf '%s\n' "$1" | iconv -f UTF-8 -t UTF-16LE; else printf '%s\n' "$1"; fi
}

ps_dism() {
  local arg feature=""
  for arg in "$@"; do
    case "$arg" in /featurename:*) feature="${arg#/featurename:}" ;; esac
  done
  if [ -z "$feature" ]; then echo "Error: 87"; return 87; fi
  mkdir -p "$ORVANE_TESTBED/windows"
  grep -qxF "$feature" "$ORVANE_TESTBED/windows/features.txt" 2>/dev/null ||
    echo "$feature" >> "$ORVANE_TESTBED/windows/features.txt"
  [ "$feature" = "Microsoft-Windows-Subsystem-Linux" ] && wsl_enable
  echo "The operation completed successfully."
}

ps_wsl() {
  if [ -e "$ORVANE_TESTBED/bin/wsl" ]; then "$ORVANE_TESTBED/bin/wsl" "$@"; return; fi
  case "${1:-}" in
    --install) "$(testbed_root)/bin/wsl" "$@" ;;
    *) utf16le "WSL 2 is not installed. Run 'wsl --install' to install it."$'\r\n'; return 1 ;;
  esac
}

# ps_native OUT_FILE WORD...: runs a native command, its output (both streams) into OUT_FILE.
ps_native() {
  local out="$1"; shift
  local words=() w
  for w in "$@"; do [ "$w" = "2>&1" ] || words+=("$w"); done
  case "${words[0]}" in
    wsl|wsl.exe) ps_wsl "${words[@]:1}" < /dev/null > "$out" 2>&1 ;;
    dism|dism.exe) ps_dism "${words[@]:1}" < /dev/null > "$out" 2>&1 ;;
    *) echo "testbed powershell: no stand-in for ${words[0]}" >&2; return 127 ;;
  esac
}

# $name = COMMAND ...: the output's lines become the value (text, count, first element).
ps_assign() {
  local name="$1"; shift
  local tmp; tmp="$(mktemp)"
  ps_native "$tmp" "$@"
  ps_exit_code=$?
  local lines=() line
  while IFS= read -r line || [ -n "$line" ]; do lines+=("$line"); done < <(ps_decode "$tmp")
  rm -f "$tmp"
  ps_count[$name]=${#lines[@]}
  ps_first[$name]="${lines[0]:-}"
  ps_text[$name]="${lines[*]}"
}

# One term of a condition joined by -and.
ps_term() {
  local t; t="$(ps_trim "$1")"
  local re_match='^"\$([A-Za-z]+)" -(not)?match "(.*)"$' re_exit='^\$LASTEXITCODE -eq ([0-9]+)$'
  local re_count='^\$([A-Za-z]+)\.Count -gt ([0-9]+)$' re_first='^\$([A-Za-z]+)\[0\] -ne ""$'
  local re_set='^\$([A-Za-z]+)$'
  if [[ $t =~ $re_match ]]; then
    local found=1
    printf '%s' "${ps_text[${BASH_REMATCH[1]}]:-}" | grep -qiE -- "${BASH_REMATCH[3]}" && found=0
    if [ -n "${BASH_REMATCH[2]}" ]; then [ "$found" -ne 0 ]; else [ "$found" -eq 0 ]; fi
  elif [[ $t =~ $re_exit ]]; then
    [ "${ps_exit_code:-}" = "${BASH_REMATCH[1]}" ]
  elif [[ $t =~ $re_count ]]; then
    [ "${ps_count[${BASH_REMATCH[1]}]:-0}" -gt "${BASH_REMATCH[2]}" ]
  elif [[ $t =~ $re_first ]]; then
    [ -n "${ps_first[${BASH_REMATCH[1]}]:-}" ]
  elif [[ $t =~ $re_set ]]; then
    [ -n "${ps_text[${BASH_REMATCH[1]}]:-}" ]
  else
    echo "testbed powershell: unknown condition: $t" >&2
    exit 1
  fi
}

ps_condition() {
  local rest="$1" term
  while :; do
    term="${rest%% -and *}"
    ps_term "$term" || return 1
    [ "$term" = "$rest" ] && return 0
    rest="${rest#* -and }"
  done
}

ps_run() {
  local line t skip=0 words tmp
  while IFS= read -r line || [ -n "$line" ]; do
    t="$(ps_trim "${line%$'\r'}")"
    if [ "$skip" -gt 0 ]; then
      case "$t" in *'{') skip=$((skip + 1)) ;; '}'*) skip=$((skip - 1)) ;; esac
      continue
    fi
    case "$t" in
      ''|'#'*|'}'|'$ErrorActionPreference'*) ;;
      'Write-Host '*)
        t="$(ps_trim "${t#Write-Host }")"
        t="${t#[\"\']}"; ps_print "${t%[\"\']}" ;;
      '[Console]::OutputEncoding = [System.Text.Encoding]::Unicode') ps_encoding=unicode ;;
      '[Console]::OutputEncoding = $'*) t="${t#*= \$}"; ps_encoding="${ps_saved_encoding[$t]:-codepage}" ;;
      '$'*' = [Console]::OutputEncoding') t="${t%% =*}"; ps_saved_encoding[${t#\$}]="$ps_encoding" ;;
      'if ('*') {')
        t="${t#"if ("}"
        ps_condition "${t%") {"}" || skip=1 ;;
      'exit '*) return "${t#exit }" ;;
      '$'*' = '*)
        read -ra words <<<"${t#*= }"
        t="${t%% =*}"
        ps_assign "${t#\$}" "${words[@]}" ;;
      *)
        read -ra words <<<"$t"
        tmp="$(mktemp)"
        ps_native "$tmp" "${words[@]}"
        ps_exit_code=$?
        # Not captured: the program writes to PowerShell's own output, its bytes unchanged.
        cat "$tmp"
        rm -f "$tmp" ;;
    esac
  done <<<"$1"
  return 0
}

powershell_effects() {
  case "$1" in
    *"featurename:Microsoft-Windows-Subsystem-Linux"*|*"wsl --install"*) ;;
    *) return 0 ;;
  esac
  local code=0
  ps_run "$1" || code=$?
  exit "$code"
}
