#!/usr/bin/env bash
# Instruction counts of the calculation under valgrind's callgrind: exact and
# repeatable however busy the machine is, unlike times.
#
#   scripts/count_instructions.sh BUILD [BASE_BUILD]
#
# BUILD is a Release build folder with bench/meldon-count and src/app/meldon
# (make bench makes one). Each case of meldon-count runs under callgrind with
# collection switched on only inside meldon_count_region, so that its count
# covers the calculation alone; start-up is counted separately, as whole
# processes: meldon-count doing nothing, and the interactive program on an
# empty input (banner, then the end of the input).
#
# The "before" column holds the counts of the same cases at commit b151b92,
# measured with this harness built there (Release, linked dynamically as it
# was then). Given BASE_BUILD, a build folder of another commit with
# bench/meldon-count, the column is measured there instead.
set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD [BASE_BUILD]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
base=""
[ $# -eq 2 ] && base=$(cd "$2" && pwd)
if ! command -v valgrind >/dev/null; then
  echo "$0: valgrind is not installed" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/meldon-count-XXXXXX")
trap 'rm -rf "$work"' EXIT

# count OUT-NAME [--region] PROGRAM ARGS... < input: prints the instructions.
count() {
  local name=$1
  shift
  local opts=()
  if [ "$1" = --region ]; then
    opts=(--collect-atstart=no --toggle-collect=meldon_count_region)
    shift
  fi
  valgrind --tool=callgrind --callgrind-out-file="$work/$name" "${opts[@]}" "$@" >/dev/null 2>"$work/$name.log"
  local n
  n=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/$name")
  [ -n "$n" ] || n=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$work/$name")
  if [ -z "$n" ]; then
    echo "$0: no count for $name; see below" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  echo "$n"
}

# Counts at b151b92 (see above).
declare -A before=(
  [methane]=66030
  [gas10]=1229872
  [curve]=742228636
  [formation]=21432886
  [dose]=27295571
  [startup]=1743118
  [dialogue]=1888872
)

cases=(methane gas10 curve formation dose)
declare -A after
for c in "${cases[@]}"; do
  after[$c]=$(count "$c" --region "$build/bench/meldon-count" "$c") || exit 1
  if [ -n "$base" ]; then before[$c]=$(count "base-$c" --region "$base/bench/meldon-count" "$c") || exit 1; fi
done
after[startup]=$(count startup "$build/bench/meldon-count" startup </dev/null) || exit 1
after[dialogue]=$(count dialogue "$build/src/app/meldon" </dev/null) || exit 1
if [ -n "$base" ]; then
  before[startup]=$(count base-startup "$base/bench/meldon-count" startup </dev/null) || exit 1
  before[dialogue]=$(count base-dialogue "$base/src/app/meldon" </dev/null) || exit 1
fi

# Targets: an inclusive range, or an upper bound ("" for none).
declare -A lo hi
lo[gas10]=720000
hi[gas10]=880000
hi[curve]=450000000
hi[formation]=${before[formation]}
hi[dose]=${before[dose]}

declare -A label=(
  [methane]="one prediction, methane 280 K (structure I)"
  [gas10]="one prediction, ten-component gas 280 K (I and II)"
  [curve]="curve of that gas, 140-330 K at 1 K (191 points)"
  [formation]="its formation temperature at 70 bar"
  [dose]="its methanol dose at 4 C and 70 bar"
  [startup]="start-up and exit, whole process (meldon-count)"
  [dialogue]="meldon on an empty input, whole process"
)

# 1234567 -> 1,234,567
group() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
ok=1
printf '| %-52s | %15s | %15s | %7s | %-27s |\n' "case (instructions)" "before b151b92" "after" "change" "target"
printf '| %-52s | %15s | %15s | %7s | %-27s |\n' "$(printf -- '-%.0s' {1..52})" "--------------:" "--------------:" \
  "------:" "$(printf -- '-%.0s' {1..27})"
for c in "${cases[@]}" startup dialogue; do
  b=${before[$c]}
  a=${after[$c]}
  change=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%+.0f%%", 100 * (a - b) / b }')
  target="-"
  if [ -n "${lo[$c]:-}" ]; then
    target="$(group "${lo[$c]}") to $(group "${hi[$c]}")"
    if [ "$a" -ge "${lo[$c]}" ] && [ "$a" -le "${hi[$c]}" ]; then target="$target: met"; else target="$target: MISSED"; ok=0; fi
  elif [ -n "${hi[$c]:-}" ]; then
    target="<= $(group "${hi[$c]}")"
    if [ "$a" -le "${hi[$c]}" ]; then target="$target: met"; else target="$target: MISSED"; ok=0; fi
  fi
  printf '| %-52s | %15s | %15s | %7s | %-27s |\n' "${label[$c]}" "$(group "$b")" "$(group "$a")" "$change" "$target"
done
[ $ok = 1 ]
