#!/bin/sh
# backend/cmake/wine-run.sh PROGRAM [ARGS...]: how ctest runs a Windows program under Wine. Its
# output goes through files, printed when it ends: a Wine program that it starts and that
# outlives it (a visible console) keeps its parent's output open, and would hold ctest's pipe
# until it ended.
out=$(mktemp) err=$(mktemp)
wine "$@" </dev/null >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit "$status"
