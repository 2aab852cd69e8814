#!/usr/bin/env bash
# Runs the executable BINARY on every transcript of tests/transcripts: NAME.in
# on standard input, in a fresh empty directory holding NAME.DAT as FEED.DAT
# when there is one; compares standard output with NAME.out, standard error
# with NAME.err (absent: empty) and the exit status with NAME.status (absent:
# 0). Prints a diff for every mismatch; exits 1 if any transcript failed.
#
# usage: scripts/run_transcripts.sh BINARY [NAME...]
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 BINARY [NAME...]" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
dir=$(cd "$(dirname "$0")/../tests/transcripts" && pwd)

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for f in "$dir"/*.in; do
    [ -e "$f" ] || continue
    names+=("$(basename "$f" .in)")
  done
fi

failed=0
passed=0
for name in "${names[@]}"; do
  work=$(mktemp -d "${TMPDIR:-/tmp}/meldon-transcript-XXXXXX")
  [ -f "$dir/$name.DAT" ] && cp "$dir/$name.DAT" "$work/FEED.DAT"
  (cd "$work" && "$binary" <"$dir/$name.in" >"$work/.stdout" 2>"$work/.stderr")
  status=$?

  want_status=0
  [ -f "$dir/$name.status" ] && want_status=$(tr -d ' \t\r\n' <"$dir/$name.status")
  want_err=/dev/null
  [ -f "$dir/$name.err" ] && want_err="$dir/$name.err"

  ok=1
  if ! cmp -s "$dir/$name.out" "$work/.stdout"; then
    ok=0
    echo "--- $name: standard output differs (- expected, + actual)"
    diff -u --label expected --label actual "$dir/$name.out" "$work/.stdout" | sed -n '3,80p' | cat -A
  fi
  if ! cmp -s "$want_err" "$work/.stderr"; then
    ok=0
    echo "--- $name: standard error differs (- expected, + actual)"
    diff -u --label expected --label actual "$want_err" "$work/.stderr" | sed -n '3,40p'
  fi
  if [ "$status" != "$want_status" ]; then
    ok=0
    echo "--- $name: exit status $status, expected $want_status"
  fi
  rm -rf "$work"
  if [ $ok = 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
done

echo "transcripts: $passed passed, $failed failed"
[ $failed = 0 ]
