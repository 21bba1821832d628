#!/usr/bin/env bash
# scripts/windows/restore-webview2-sdk.sh [BUILD_DIR]: restores the pinned WebView2 SDK package
# from NuGet with the machine's dotnet into BUILD_DIR/webview2-sdk (default build-windows) and
# prints the package folder (its build/native/include holds WebView2.h, build/native/x64 the
# loader DLL, LICENSE.txt its licence). Nothing of the SDK is committed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="$(realpath -m "${1:-build-windows}")"
out="$build_dir/webview2-sdk"
project=scripts/windows/webview2-sdk/webview2-sdk.csproj
version="$(sed -n 's/.*Include="Microsoft.Web.WebView2" Version="\([^"]*\)".*/\1/p' "$project")"
package="$out/packages/microsoft.web.webview2/$version"

if [ ! -f "$package/build/native/include/WebView2.h" ]; then
  command -v dotnet >/dev/null || { echo "restore-webview2-sdk: dotnet is not installed" >&2; exit 1; }
  # The framework only names what the project is for; the SDK on the machine decides which.
  major="$(dotnet --version | cut -d. -f1)"
  mkdir -p "$out"
  cp "$project" "$out/"
  dotnet restore "$out/webview2-sdk.csproj" --packages "$out/packages" -p:OrvaneTargetFramework="net$major.0" \
    --verbosity quiet >&2
fi
[ -f "$package/build/native/include/WebView2.h" ] || { echo "restore-webview2-sdk: no WebView2.h in $package" >&2; exit 1; }
echo "$package"
