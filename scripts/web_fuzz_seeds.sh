#!/usr/bin/env bash
# Writes the seeds of the web fuzz target (fuzz/web_fuzz.cpp) into the folder
# $1: a request of each study, good and refused, the page, other hosts.
set -euo pipefail
out=$1
rm -rf "$out" && mkdir -p "$out"
gas='"feed": "methane=0.9,ethane=0.07,propane=0.03"'
n=0
seed() {  # flags byte (decimal), then the rest
  n=$((n + 1))
  { printf "\\$(printf '%03o' "$1")"; printf '%s' "$2"; } >"$out/seed-$n"
}
post=13  # POST, the Host, application/json
seed $post $'/api/curve?format=all\n\n{'"$gas"', "from": 0, "to": 10, "step": 5}'
seed $post $'/api/curve?format=svg\n\n{'"$gas"', "methanol": [0, 20], "salt": "3", "from": -5, "to": 5, "step": 5}'
seed $post $'/api/temperature?format=csv\n\n{'"$gas"', "pressure_unit": "psig", "from": 100, "to": 900, "step": 400}'
seed $post $'/api/temperature\n\n{"feed_file": "C1,89\\nC2,7\\nC3,3\\n", "pressures": {"name": "p", "text": "20\\n90\\n"}}'
seed $post $'/api/margin?format=all\n\n{'"$gas"', "points": "T,P\\n2,40\\n4,70\\n"}'
seed $post $'/api/profile?format=all\n\n{'"$gas"', "profile": "<b>km</b>,T_C,P_bar\\n0,30,90\\n10,4,72\\n"}'
seed $post $'/api/inhibitor?format=csv\n\n{'"$gas"', "salt": 5, "temperature": 4, "pressure": 70}'
seed $post $'/api/curve\n\n{"feed": "methane=0.9x", "from": 0, "to": 1, "step": 1}'
seed $post $'/api/curve\n\n{'"$gas"', "from": 0, "from": 1, "step": [1]}'
seed 4 $'/\n\n'
seed 4 $'/<script>x</script>\n\n'
seed 4 $'/api\n\n'
seed 13 $'/api/curve\norigin: http://attacker.example\n\n{}'
seed 9 $'/api/curve\nhost: attacker.example:8080\n\n{}'
