#!/usr/bin/env bash
# Runs the programs of two builds on the same inputs and compares what they
# write, byte for byte: standard output, standard error, exit status and every
# file written. For changes that must not move a single printed character.
#
#   scripts/compare_outputs.sh OLD_BUILD NEW_BUILD
#
# OLD_BUILD and NEW_BUILD are build folders (src/app/meldon,
# src/batch/meldon-batch and tools/validate/meldon-validate inside). The
# inputs:
#   - meldon-batch: curve, temperature, margin and inhibitor on several gases
#     and inhibitors, among them the ten-component gas 140-330 K at 1 K;
#   - meldon-validate on data/hydrate_measurements.csv, with its chart;
#   - the interactive program on every transcript input of tests/transcripts
#     and on generated dialogues that predict many temperatures in a row
#     (state carried from one search to the next), also far outside the
#     data range, where the Langmuir integration fails and writes its message.
# Prints one line per differing case with a diff; exits 1 if any differs.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_BUILD NEW_BUILD" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/meldon-compare-XXXXXX")
# KEEP=1 keeps the outputs in $work for a look.
[ -n "${KEEP:-}" ] && echo "outputs in $work" || trap 'rm -rf "$work"' EXIT

same=0
differ=0

# run TAG BUILD DIR-NAME STDIN-FILE PROGRAM ARGS...: runs the program of the
# build in a fresh folder $work/TAG/DIR-NAME (files it writes stay there).
run() {
  local tag=$1 build=$2 name=$3 input=$4 prog=$5
  shift 5
  local dir=$work/$tag/$name
  mkdir -p "$dir"
  [ -f "$work/inputs/$name.DAT" ] && cp "$work/inputs/$name.DAT" "$dir/FEED.DAT"
  [ -f "$work/inputs/$name.points" ] && cp "$work/inputs/$name.points" "$dir/points.csv"
  (cd "$dir" && "$build/$prog" "$@" <"$input" >"$dir/.stdout" 2>"$dir/.stderr")
  echo $? >"$dir/.status"
}

# compare NAME STDIN-FILE PROGRAM ARGS...: one case on both builds.
compare() {
  local name=$1
  run old "$old" "$@"
  run new "$new" "$@"
  if diff -r "$work/old/$name" "$work/new/$name" >"$work/diff" 2>&1; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "--- $name differs:"
    head -n 40 "$work/diff"
  fi
}

mkdir -p "$work/inputs"
none=/dev/null

# ---------------------------------------------------------------------------
# meldon-batch
gas10="1=0.8,2=0.07,3=0.04,4=0.01,5=0.01,6=0.01,7=0.02,8=0.02,9=0.01,11=0.01"
gas3="methane=0.9,ethane=0.06,propane=0.04"
condensate="methane=0.7,ethane=0.1,propane=0.05,n-butane=0.05,heptane=0.04,decane=0.03,toluene=0.03"
sour="methane=0.7,h2s=0.2,co2=0.1"
ipent="methane=0.85,ethane=0.05,propane=0.03,isopentane=0.04,n-hexane=0.03"
batch=src/batch/meldon-batch

k=0
bcase() {
  k=$((k + 1))
  compare "batch_$k" "$none" "$batch" "$@"
}

# Curves, 140-330 K at 1 K (the ten-component gas as in the benchmarks).
bcase curve --feed "$gas10" --temperature-unit K --from 140 --to 330 --step 1
bcase curve --feed "$gas10" --temperature-unit K --from 140 --to 330 --step 1 --methanol 20 --csv c.csv --svg c.svg
bcase curve --feed "$gas10" --temperature-unit K --from 140 --to 330 --step 1 --salt 10
bcase curve --feed "$gas10" --temperature-unit K --from 140 --to 330 --step 1 --methanol 10 --salt 5
bcase curve --feed "$gas10" --temperature-unit K --from 140 --to 330 --step 1 --salt 8 --salts NaCl=0.6,CaCl2=0.3,KCl=0.1
bcase curve --feed "$gas10" --temperature-unit F --pressure-unit psia --from -200 --to 130 --step 2.5
for feed in 1=1 2=1 3=1 4=1 5=1 6=1 7=1 8=1 "$gas3" "$condensate" "$sour" "$ipent" "propane=0.6,i-butane=0.4"; do
  bcase curve --feed "$feed" --temperature-unit K --from 140 --to 330 --step 1 --csv c.csv
done
bcase curve --feed 1=1 --temperature-unit K --from 140 --to 330 --step 0.25 --methanol 35 --svg c.svg

# Formation temperatures.
for p in 1 5 10 30 70 100 200 500 1000; do
  bcase temperature --feed "$gas10" --pressure "$p"
  bcase temperature --feed 1=1 --pressure "$p" --pressure-unit MPa
done
for feed in "$gas3" "$condensate" "$sour" "$ipent" 3=1 8=1; do
  bcase temperature --feed "$feed" --pressure 70
  bcase temperature --feed "$feed" --pressure 70 --methanol 15
  bcase temperature --feed "$feed" --pressure 70 --salt 10
done

# Safety margins, one point and a file of points.
cat >"$work/inputs/margin_points.points" <<'EOF'
temperature,pressure
# operating points, C and bar
4,70
10,100
-5,30
20,150
0,10
25,300
EOF
for feed in "$gas10" "$gas3" 1=1; do
  bcase margin --feed "$feed" --temperature 4 --pressure 70
  bcase margin --feed "$feed" --temperature 4 --pressure 70 --methanol 10
  cp "$work/inputs/margin_points.points" "$work/inputs/batch_$((k + 1)).points"
  bcase margin --feed "$feed" --points points.csv --csv m.csv
done

# Methanol doses.
for tp in "4 70" "0 50" "10 100" "-10 30" "20 200" "15 10"; do
  set -- $tp
  bcase inhibitor --feed "$gas10" --temperature "$1" --pressure "$2"
  bcase inhibitor --feed 1=1 --temperature "$1" --pressure "$2"
  bcase inhibitor --feed "$sour" --temperature "$1" --pressure "$2" --salt 5
done
bcase inhibitor --feed "$condensate" --temperature 4 --pressure 70
bcase inhibitor --feed "$gas3" --temperature 4 --pressure 70 --salt 8 --salts NaCl=0.5,MgCl2=0.5

# ---------------------------------------------------------------------------
# meldon-validate, with its chart.
compare validate "$none" tools/validate/meldon-validate "$root/data/hydrate_measurements.csv" --svg accuracy.svg

# ---------------------------------------------------------------------------
# The interactive program: every transcript input.
for f in "$root"/tests/transcripts/*.in; do
  name=$(basename "$f" .in)
  [ -f "$root/tests/transcripts/$name.DAT" ] && cp "$root/tests/transcripts/$name.DAT" "$work/inputs/transcript_$name.DAT"
  compare "transcript_$name" "$f" src/app/meldon
done

# Generated dialogues: kelvin and kPa, a feed typed at the keyboard, one
# inhibitor choice, then one temperature after another at the same
# composition. An out-of-range temperature is confirmed with "y"; after an
# in-range one that "y" and the blank lines go to the pauses of the result
# screens, and blank lines left over are skipped by the next question.
dialogue() {  # dialogue FILE CODES FRACTIONS INHIBITOR-KEYS TEMPERATURES...
  local file=$1 codes=$2 fracs=$3 inh=$4
  shift 4
  {
    printf '\n2\nN\n%s\n%s\n' "$(wc -w <<<"$codes")" "$codes"
    for z in $fracs; do printf '%s\n' "$z"; done
    printf '1\n%s' "$inh"
    local first=1
    for t in "$@"; do
      [ $first = 1 ] || printf 'y\n'
      first=0
      printf '%s\ny\n\n\n\n\n\n' "$t"
    done
    printf 'N\n6\ny\n'
  } >"$file"
}
temps="20 30 45 60 100 139 140 150 175 200 230 250 260 270 272 273.15 274 280 290 300 310 320 330 360 500"
inhibitors=("1\n" "2\n1\n20\n" "2\n2\n10\n" "2\n3\n10\n5\n" "2\n1\n50\n")
d=0
for feed in "1|1" "3|1" "8|1" "9|1" "7|1" "1 2 3|0.9 0.06 0.04" \
  "1 2 3 4 5 6 7 8 9 11|0.8 0.07 0.04 0.01 0.01 0.01 0.02 0.02 0.01 0.01" \
  "1 2 3 5 12|0.7 0.1 0.05 0.05 0.1" "1 2 3 10 15 16|0.8 0.05 0.05 0.04 0.03 0.03" \
  "1 6 8|0.7 0.2 0.1" "3 4|0.6 0.4"; do
  for inh in "${inhibitors[@]}"; do
    d=$((d + 1))
    # shellcheck disable=SC2086
    dialogue "$work/inputs/dialogue_$d.in" "${feed%%|*}" "${feed#*|}" "$(printf "$inh")
" $temps
    compare "dialogue_$d" "$work/inputs/dialogue_$d.in" src/app/meldon
  done
done

echo "compare: $same identical, $differ differ"
[ $differ = 0 ]
