# Effects of the installer scripts on the testbed. Sourced by testbed/bin/powershell, which asks
# powershell_effects_of SCRIPT first. A script that enables WSL or installs a distribution is run
# by ps_run line by line, as far as those scripts go (Write-Host, assignments of a native
# command's output, if blocks over such values and $LASTEXITCODE, native commands, lines written
# to standard error, exit); its output is printed and its exit code kept in ps_exit. A line of
# another kind ends the stand-in with "not modelled" rather than being guessed at. Any other
# script is left to the stand-in.
#
# As in Windows PowerShell 5.1, a native program's exit code only sets $LASTEXITCODE: the script
# goes on, whatever $ErrorActionPreference says. Exit codes are Windows' (740, 3010), wider than
# a Linux status, so they travel in variables, never as a function's return status.
#
# Windows' own wsl.exe is there even before WSL is: without the testbed's wsl link it answers
# that WSL 2 is not installed, and its --install installs WSL along with the distribution.
. "$(testbed_root)/lib/wsl-verbs.sh"

declare -A ps_text ps_lines ps_count ps_first ps_saved_encoding
# $LASTEXITCODE; ps_native_code is what the last native stand-in answered.
ps_exit_code=""
ps_native_code=0
ps_exit=0
# [Console]::OutputEncoding: how PowerShell decodes a native program's output (and encodes its
# own). By default the console's code page: wsl.exe's UTF-16LE then shows a NUL after every
# letter, and no text test on it matches. "unicode" once a script sets
# [System.Text.Encoding]::Unicode, "utf8" once it sets a UTF-8 encoding without a byte-order mark.
ps_encoding=codepage

# The console's code page: with ORVANE_TESTBED_CODEPAGE=936 a Chinese Windows's GBK, otherwise
# one whose bytes are UTF-8's. Decoding GBK, a byte that is not GBK becomes U+FFFD.
ps_to_codepage() {
  if [ "${ORVANE_TESTBED_CODEPAGE:-}" = 936 ]; then iconv -f UTF-8 -t GBK; else cat; fi
}
ps_from_codepage() {
  if [ "${ORVANE_TESTBED_CODEPAGE:-}" = 936 ]; then
    python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("gbk", "replace").encode())'
  else
    cat
  fi
}

ps_trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

# A native command's bytes as PowerShell reads them, one line per line. A shell variable cannot
# hold a NUL, so a kept NUL becomes the control character U+0001, which matches no text either.
ps_decode() {
  local file="$1"
  case "$ps_encoding" in
    unicode) iconv -f UTF-16LE -t UTF-8 < "$file" ;;
    utf8) cat "$file" ;;
    *) ps_from_codepage < "$file" ;;
  esac | tr '\0' '\001' | sed 's/\r$//; s/\r/\n/g'
}

ps_refuse() {
  echo "testbed powershell: not modelled: $1" >&2
  exit 99
}

# Text that PowerShell itself prints, in the console's output encoding.
ps_print() {
  case "$ps_encoding" in
    unicode) printf '%s\n' "$1" | iconv -f UTF-8 -t UTF-16LE ;;
    utf8) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$1" | ps_to_codepage ;;
  esac
}

# dism.exe /online works only in an elevated process (ORVANE_TESTBED_ELEVATED=1: the program
# started "as administrator"); otherwise it enables nothing and exits 740. Elevated, enabling a
# feature succeeds with a restart pending (3010); one already enabled gives 0.
ps_dism() {
  local arg feature=""
  for arg in "$@"; do
    case "$arg" in /featurename:*) feature="${arg#/featurename:}" ;; esac
  done
  ps_dism_say "" "" "Deployment Image Servicing and Management tool" "部署映像服务和管理工具" \
    "Version: 10.0.19041.3636" "版本: 10.0.19041.3636" "" ""
  if [ "${ORVANE_TESTBED_ELEVATED:-}" != 1 ]; then
    ps_dism_say "Error: 740" "错误: 740" "" "" \
      "Elevated permissions are required to run DISM." "需要提升的权限才能运行 DISM。" \
      "Use an elevated command prompt to complete these tasks." "请使用提升的命令提示符完成这些任务。"
    ps_native_code=740
    return
  fi
  if [ -z "$feature" ]; then ps_dism_say "Error: 87" "错误: 87"; ps_native_code=87; return; fi
  mkdir -p "$ORVANE_TESTBED/windows"
  if grep -qxF "$feature" "$ORVANE_TESTBED/windows/features.txt" 2>/dev/null; then
    ps_dism_say "The operation completed successfully." "操作成功完成。"
    ps_native_code=0
    return
  fi
  echo "$feature" >> "$ORVANE_TESTBED/windows/features.txt"
  [ "$feature" = "Microsoft-Windows-Subsystem-Linux" ] && wsl_enable
  ps_dism_say "Enabling feature(s)" "正在启用一个或多个功能" "The operation completed successfully." "操作成功完成。" \
    "Restart Windows to complete this operation." "重新启动 Windows 以完成此操作。"
  ps_native_code=3010
}

# ps_dism_say ENGLISH CHINESE...: dism's lines in the system's language and the console's code
# page (a Chinese Windows under ORVANE_TESTBED_CODEPAGE=936), a pair per line.
ps_dism_say() {
  local chinese=""
  [ "${ORVANE_TESTBED_CODEPAGE:-}" = 936 ] && chinese=1
  while [ "$#" -ge 2 ]; do
    if [ -n "$chinese" ]; then printf '%s\n' "$2"; else printf '%s\n' "$1"; fi
    shift 2
  done | ps_to_codepage
}

ps_wsl() {
  if [ -e "$ORVANE_TESTBED/bin/wsl" ]; then "$ORVANE_TESTBED/bin/wsl" "$@"; return; fi
  case "${1:-}" in
    --install) "$(testbed_root)/bin/wsl" "$@" ;;
    *) utf16le "WSL 2 is not installed. Run 'wsl --install' to install it."$'\r\n'; return 1 ;;
  esac
}

# ps_native OUT_FILE WORD...: runs a native command, its standard output into OUT_FILE, and with
# "2>&1" its standard error too; without it the program's standard error is the script's.
# Sets $LASTEXITCODE.
ps_native() {
  local out="$1"; shift
  local words=() w merge=""
  for w in "$@"; do if [ "$w" = "2>&1" ]; then merge=1; else words+=("$w"); fi; done
  local err=/dev/stderr
  [ -n "$merge" ] && err="$out"
  case "${words[0]}" in
    wsl|wsl.exe) ps_wsl "${words[@]:1}" < /dev/null > "$out" 2>>"$err"; ps_native_code=$? ;;
    dism|dism.exe) ps_dism "${words[@]:1}" < /dev/null > "$out" 2>>"$err" ;;
    *) ps_refuse "${words[*]}" ;;
  esac
  ps_exit_code=$ps_native_code
}

# $name = COMMAND ...: the output's lines become the value (text, lines, count, first element).
ps_assign() {
  local name="$1"; shift
  local tmp; tmp="$(mktemp)"
  ps_native "$tmp" "$@"
  local lines=() line
  while IFS= read -r line || [ -n "$line" ]; do lines+=("$line"); done < <(ps_decode "$tmp")
  rm -f "$tmp"
  ps_count[$name]=${#lines[@]}
  ps_first[$name]="${lines[0]:-}"
  # "$name" joins the elements with a blank; -join "`n" and the pipeline keep them apart.
  ps_text[$name]="${lines[*]}"
  # Each element a line, empty ones at the end too (no elements print as one empty line).
  ps_lines[$name]="$(printf '%s\n' "${lines[@]}"; echo .)"
  ps_lines[$name]="${ps_lines[$name]%.}"
}

# $name | Write-Host, or the lines to standard error: one line per element.
ps_print_lines() {
  local line
  while IFS= read -r line; do ps_print "$line"; done < <(printf '%s' "${ps_lines[$1]:-}")
}

# One term of a condition joined by -and.
ps_term() {
  local t; t="$(ps_trim "$1")"
  local re_match='^"\$([A-Za-z]+)" -(not)?match "(.*)"$' re_exit='^\$LASTEXITCODE -(eq|ne) ([0-9]+)$'
  local re_count='^\$([A-Za-z]+)\.Count -gt ([0-9]+)$' re_first='^\$([A-Za-z]+)\[0\] -ne ""$'
  local re_set='^\$([A-Za-z]+)$'
  if [[ $t =~ $re_match ]]; then
    local found=1
    printf '%s' "${ps_text[${BASH_REMATCH[1]}]:-}" | grep -qiE -- "${BASH_REMATCH[3]}" && found=0
    if [ -n "${BASH_REMATCH[2]}" ]; then [ "$found" -ne 0 ]; else [ "$found" -eq 0 ]; fi
  elif [[ $t =~ $re_exit ]]; then
    if [ "${BASH_REMATCH[1]}" = eq ]; then [ "${ps_exit_code:-}" = "${BASH_REMATCH[2]}" ]
    else [ "${ps_exit_code:-}" != "${BASH_REMATCH[2]}" ]; fi
  elif [[ $t =~ $re_count ]]; then
    [ "${ps_count[${BASH_REMATCH[1]}]:-0}" -gt "${BASH_REMATCH[2]}" ]
  elif [[ $t =~ $re_first ]]; then
    [ -n "${ps_first[${BASH_REMATCH[1]}]:-}" ]
  elif [[ $t =~ $re_set ]]; then
    [ -n "${ps_text[${BASH_REMATCH[1]}]:-}" ]
  else
    ps_refuse "condition $t"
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
      'Write-Host "'*'"'|"Write-Host '"*"'")
        t="$(ps_trim "${t#Write-Host }")"
        t="${t#[\"\']}"; ps_print "${t%[\"\']}" ;;
      '$'*' | Write-Host') t="${t%% |*}"; ps_print_lines "${t#\$}" ;;
      '[Console]::Error.WriteLine(($'*' -join "`n"))')
        t="${t#*\(\(\$}"; ps_print_lines "${t%% -join*}" >&2 ;;
      '[Console]::OutputEncoding = [System.Text.Encoding]::Unicode') ps_encoding=unicode ;;
      '[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false') ps_encoding=utf8 ;;
      '[Console]::OutputEncoding = $'*) t="${t#*= \$}"; ps_encoding="${ps_saved_encoding[$t]:-codepage}" ;;
      '$'*' = [Console]::OutputEncoding') t="${t%% =*}"; ps_saved_encoding[${t#\$}]="$ps_encoding" ;;
      'if ('*') {')
        t="${t#"if ("}"
        ps_condition "${t%") {"}" || skip=1 ;;
      'exit $LASTEXITCODE') ps_exit="${ps_exit_code:-0}"; return ;;
      'exit '*)
        t="${t#exit }"
        [[ $t =~ ^[0-9]+$ ]] || ps_refuse "exit $t"
        ps_exit="$t"; return ;;
      '$'*' = '*)
        read -ra words <<<"${t#*= }"
        t="${t%% =*}"
        ps_assign "${t#\$}" "${words[@]}" ;;
      *)
        read -ra words <<<"$t"
        tmp="$(mktemp)"
        ps_native "$tmp" "${words[@]}"
        # Not captured: the program writes to PowerShell's own output, its bytes unchanged.
        cat "$tmp"
        rm -f "$tmp" ;;
    esac
  done <<<"$1"
  ps_exit=0
}

# Whether SCRIPT is one of the installers, which ps_run carries out.
powershell_effects_of() {
  case "$1" in
    *"featurename:Microsoft-Windows-Subsystem-Linux"*|*"wsl --install"*) return 0 ;;
    *) return 1 ;;
  esac
}
