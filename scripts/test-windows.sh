#!/usr/bin/env bash
# scripts/test-windows.sh: cross-compiles the back end for Windows into build-windows/ (the
# whole back end with its window, orvane-manager.exe, plus orvane-invoke.exe, the stand-ins of
# testbed/windows/ and the Windows test suite) and runs the suite under Wine in a fresh Wine
# prefix inside the build folder.
# BUILD_DIR chooses another folder, WINDOWS_CMAKE_ARGS adds options. No display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$(realpath -m "${BUILD_DIR:-build-windows}")"
prefix="$build_dir/third-party/prefix"

start=$SECONDS
scripts/windows/build-third-party.sh "$build_dir"
webview2_sdk="$(scripts/windows/restore-webview2-sdk.sh "$build_dir")"
third_party_done=$SECONDS

# Build type "None" (no flags): the debug information of a Debug build is read by nothing here
# and only slows the cross compiler and linker.
BUILD_DIR="$build_dir" BUILD_TYPE="${BUILD_TYPE:-None}" CMAKE_ARGS="-DCMAKE_TOOLCHAIN_FILE=$PWD/backend/cmake/mingw-w64-x86_64.cmake \
  -DORVANE_THIRD_PARTY=$prefix -DORVANE_WEBVIEW2_SDK=$webview2_sdk -DORVANE_BUILD_WINDOW=OFF -DORVANE_UNITY_TESTS=ON ${WINDOWS_CMAKE_ARGS:-}" scripts/build.sh
build_done=$SECONDS

# Wine runs x86-64 Windows programs only on an x86-64 host.
if [ "$(uname -m)" != x86_64 ] || ! command -v wine >/dev/null; then
  echo "windows: the suite was SKIPPED: this host ($(uname -m)) cannot run x86-64 Windows programs under Wine;" \
    "the Windows build was made (third-party $((third_party_done - start)) s, build $((build_done - third_party_done)) s)"
  exit 0
fi

# A fresh Wine prefix for every run; Wine's own first-start dialogs and downloads are off.
export WINEPREFIX="$build_dir/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
# Windows without a display: Wine's null graphics driver, read when the server and desktop
# start, so it is written first and the server started afresh.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
# Its one screen is 1024 by 768; at 72 dpi (three quarters of the usual scale) the window's
# 1200 by 800 logical pixels are 900 by 600 and fit, and its sizes are checked scaled.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 72 /f >/dev/null 2>&1
# The user's browser is the stand-in opener: the handler of http, https and mailto addresses.
# Wine 8 reads these handlers from HKLM only (HKCU\Software\Classes is ignored), and its own
# default there, winebrowser, would hand the address to the host's desktop opener.
opener="Z:$(echo "$build_dir/bin/opener.exe" | tr / '\\')"
for scheme in http https mailto; do
  wine reg add "HKLM\\Software\\Classes\\$scheme\\shell\\open\\command" /ve /d "\"$opener\" \"%1\"" /f >/dev/null 2>&1
done
wineserver -k || true
wineserver -w
# One server for the whole run, not one per test program, kept until the end: a server
# started by a test would give its desktop and services that test's output pipes, and ctest
# would wait for them to close. The services and the desktop (explorer, started by the first
# program that asks for a window) start here, away from any test.
wineserver --persistent
wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
status=0
# A test that fails is run once more: under Wine a new process can die before it has started
# ("os error 1359", the loader's own failure, seen about once in several thousand starts),
# which Windows itself does not do. The failed attempt's output is still printed.
(cd "$build_dir" && ctest --output-on-failure -j "$(nproc)" -L windows --repeat until-pass:2 --timeout 600) || status=$?
wineserver --kill || true
echo "windows: third-party $((third_party_done - start)) s, build $((build_done - third_party_done)) s," \
  "tests $((SECONDS - build_done)) s"
exit "$status"
