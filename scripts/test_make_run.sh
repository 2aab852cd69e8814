#!/usr/bin/env bash
# make run on the build folder BUILD, as a newcomer types it at the top of
# the checkout, fed the transcript eof_banner: standard output must be the
# program's own, byte for byte the transcript's, with the build's progress
# on standard error and the program's message after it.
#   scripts/test_make_run.sh BUILD
set -uo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
t=$top/tests/transcripts/eof_banner
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$top" && make --no-print-directory run BUILD="$build" <"$t.in" >"$work/out" 2>"$work/err")
if ! cmp -s "$work/out" "$t.out"; then
  echo "test_make_run: standard output is not the program's own (< expected, > got):" >&2
  diff "$t.out" "$work/out" >&2
  exit 1
fi
grep -q "Built target meldon$" "$work/err" || { echo "test_make_run: no build progress on standard error:" >&2; cat "$work/err" >&2; exit 1; }
# The program's message comes after the build's lines.
last_build=$(grep -n "Built target meldon$" "$work/err" | tail -n 1 | cut -d: -f1)
message=$(grep -n -F -x -f "$t.err" "$work/err" | head -n 1 | cut -d: -f1)
if [ -z "$message" ] || [ "$message" -le "$last_build" ]; then
  echo "test_make_run: the program's message is missing or comes before the build's progress:" >&2
  cat "$work/err" >&2
  exit 1
fi
echo "test_make_run: make run printed the build's progress on standard error and the program's output alone"
