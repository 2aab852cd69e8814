#!/usr/bin/env bash
# Turns the transcript inputs into fuzz seeds: a first byte of 0 means no
# FEED.DAT, 1 means FEED.DAT follows up to a 0x1E separator.
set -euo pipefail
src=$1 dst=$2
rm -rf "$dst" && mkdir -p "$dst"
for in in "$src"/*.in; do
  [ -e "$in" ] || continue
  name=$(basename "$in" .in)
  dat="$src/$name.DAT"
  if [ -f "$dat" ]; then
    { printf '\001'; cat "$dat"; printf '\036'; cat "$in"; } >"$dst/$name"
  else
    { printf '\000'; cat "$in"; } >"$dst/$name"
  fi
done
