#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine (run as root).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config git
  nlohmann-json3-dev libyaml-cpp-dev libfmt-dev libcurl4-openssl-dev libbrotli-dev libssl-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev clang-format
  g++-mingw-w64-x86-64 dpkg-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver xvfb xauth
  chromium fonts-noto-cjk fonts-noto-color-emoji
  iproute2 procps curl openssl python3 python3-venv
)
# Wine runs the Windows suite where the host can run x86-64 programs; elsewhere
# scripts/test-windows.sh builds only and says so.
if [ "$(dpkg --print-architecture)" = amd64 ]; then
  packages+=(wine wine64)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Page toolchain from the npm registry (lock file pinned).
if [ -f package.json ]; then
  if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
    npm ci --no-audit --no-fund
  fi
fi
