#!/usr/bin/env bash
# scripts/format.sh [--check]: formats the C++ sources (backend/, testbed/) with clang-format
# after .clang-format; --check changes nothing and fails, naming the files, when any would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'backend/*.cpp' 'backend/*.hpp' 'testbed/*.cpp' 'testbed/*.hpp')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run -Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
