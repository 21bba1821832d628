#!/usr/bin/env bash
# scripts/build.sh [TARGET...]: configures build/ once and builds the targets (all by default).
# Builds in the shared folder are serialised with a lock, so several can be asked for at once.
# BUILD_DIR and CMAKE_ARGS choose another folder and options (e.g. the sanitizer build); given
# CMAKE_ARGS are applied to a folder configured before as well.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$(realpath -m "${BUILD_DIR:-build}")"
exec 9>"/tmp/orvane-build-$(echo "$build_dir" | md5sum | cut -c1-8).lock"
flock 9
if [ ! -f "$build_dir/build.ninja" ] || [ -n "${CMAKE_ARGS:-}" ]; then
  cmake -S backend -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" ${CMAKE_ARGS:-} >/dev/null
fi
if [ "$#" -eq 0 ]; then
  cmake --build "$build_dir"
else
  cmake --build "$build_dir" --target "$@"
fi
