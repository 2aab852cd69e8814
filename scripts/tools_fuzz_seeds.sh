#!/usr/bin/env bash
# Seeds of the tools' fuzz target: a first byte choosing the tool (bit 0:
# 0 meldon-batch, 1 meldon-validate) and an interruption (bit 1 set: the run
# is interrupted by SIGINT, SIGTERM, SIGHUP, SIGTERM for bits 2-3 = 0..3,
# after bits 4-7 times 0.2 ms), the arguments one a line, a 0x1E separator,
# then the content of in.txt.
set -euo pipefail
dst=$1
rm -rf "$dst" && mkdir -p "$dst"
feed=$(sed -n '1,16p' FEED.DAT)
meas=$'system,composition,inhibitor,inhibitor_wt_percent,T_K,P_MPa,source\nCO2 Lw-H-V in brine,CO2=1,NaCl:5.00,5,273.05,1.597,test\n'
n=0
seed() {  # tool, arguments (one a line), content of in.txt
  n=$((n + 1))
  { printf "\\$(printf '%03o' "$1")"; printf '%s' "$2"; printf '\036'; printf '%s' "$3"; } >"$dst/seed$n"
}
seed 0 $'temperature\n--feed-file\nin.txt\n--pressure\n70' "$feed"
seed 0 $'curve\n--feed\nmethane=1\n--from\n0\n--to\n2\n--step\n1\n--csv\nout.csv\n--svg\nout.svg' ''
seed 0 $'curve\n--feed\nmethane=0.9,ethane=0.1\n--methanol\n1\n--temperature-unit\nK\n--from\n250\n--to\n262\n--step\n4\n--csv\n-' ''
seed 0 $'margin\n--feed\nmethane=0.9,ethane=0.1\n--points\nin.txt\n--csv\nold.csv' $'T_C,P_bar\n5,70\n# note\n10,50\n'
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\n/dev/full' ''
seed 0 $'inhibitor\n--feed\nmethane=1\n--salt\n5\n--salts\nNaCl=0.5,CaCl2=0.5\n--temperature\n5\n--pressure\n100' ''
seed 0 $'curve\n--feed-file\nfeed.dat\n--from\n0\n--to\n1\n--step\n1\n--csv\n./feed.dat' ''
seed 0 $'curve\n--feed\nmethane=1\n--from\n0\n--to\n1\n--step\n1\n--csv\nx.csv\n--svg\nx.csv' ''
seed 0 $'curve\n--feed-file\nlink.dat\n--from\n0\n--to\n1\n--step\n1\n--svg\nsub/x.svg\n--csv\nnowhere/x.csv' ''
seed 0 $'temperature\n--feed-file\n/dev/zero\n--pressure\n5' ''
seed 0 $'temperature\n--feed\nmethane=1\n--methanol\n20\n--salt\n30\n--pressure\n800\n--pressure-unit\nbar' ''
seed 0 $'curve\n--feed\nC1=90,C2=10\n--methanol\n0,20\n--from\n0\n--to\n2\n--step\n1\n--json\nout.json\n--svg\nout.svg' ''
seed 0 $'temperature\n--feed\nmethane=1\n--pressure-unit\nbarg\n--from\n10\n--to\n40\n--step\n10\n--csv\nout.csv\n--svg\n-' ''
seed 0 $'temperature\n--feed\nmethane=1\n--pressures\nin.txt\n--json\n-\n--quiet' $'P_bar\n20\n# note\n200\n'
seed 0 $'profile\n--feed\nmethane=0.9,ethane=0.1\n--profile\nin.txt\n--svg\nout.svg\n--json\nout.json' $'km,T_C,P_bar\n0,25,100\n10,10,80\n20,4,60\n'
seed 0 $'inhibitor\n--feed\nmethane=1\n--points\nin.txt\n--json\nold.csv\n--csv\n-' $'4,70\n25,10\n'
seed 0 $'margin\n--feed-file\nin.txt\n--temperature\n5\n--pressure\n70\n--svg\nout.svg' $'component,mol%\nC1,90\nC2,7\nC3,3\n'
seed 0 $'--version' ''
# First byte 4 or 5 (bit 2, not interrupted): run again under a comma-decimal locale, the same output expected.
seed 4 $'curve\n--feed\nmethane=0.9,ethane=0.1\n--methanol\n2.5\n--from\n0.5\n--to\n2.5\n--step\n0.5\n--csv\nout.csv\n--svg\nout.svg' ''
seed 4 $'margin\n--feed-file\nin.txt\n--temperature\n5.5\n--pressure\n70.25\n--json\nout.json' $'component,mol%\nC1,89.5\nC2,7.25\nC3,3.25\n'
seed 4 $'temperature\n--feed\nC1=0.9,C2=0.1\n--from\n10.5\n--to\n30.5\n--step\n10\n--pressure-unit\nMPa\n--csv\n-' ''
seed 5 $'in.txt\n--svg\nout.svg' "$meas"
seed 1 $'in.txt' "$meas"
seed 1 $'meas.csv\n--svg\nmeas.csv' ''
seed 1 $'--summary\nin.txt\n--svg\n-' "$meas"
seed 1 $'meas.csv\n--svg\nsub/x.svg' ''
# Streams the process holds: standard output and error however spelt, a log
# held open on descriptor 97 (by its name or its descriptor), standard input.
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\n/dev/stdout' ''
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\n-\n--json\n/proc/self/fd/1' ''
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--json\n/dev/stderr\n--csv\nheld.log' ''
seed 0 $'curve\n--feed\nmethane=1\n--from\n0\n--to\n2\n--step\n1\n--svg\n/dev/fd/97\n--csv\nheld.log' ''
seed 0 $'temperature\n--feed\nmethane=1\n--pressure\n70\n--csv\n/dev/stdin' ''
seed 1 $'meas.csv\n--svg\n/dev/fd/1' ''
# Links between outputs: dangling (o.link, chain.link to new.csv), live
# (old.link to old.csv), a loop and one into a missing folder.
seed 0 $'curve\n--feed\nmethane=1\n--from\n0\n--to\n1\n--step\n1\n--csv\nnew.csv\n--svg\no.link' ''
seed 0 $'curve\n--feed\nmethane=1\n--from\n0\n--to\n1\n--step\n1\n--json\nchain.link\n--svg\nout.svg' ''
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\nold.csv\n--json\nold.link' ''
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\nloop.link\n--svg\nfar.link' ''
# Interrupted: SIGINT after 0.4 ms, SIGTERM after 1.8 ms, SIGHUP after 3 ms,
# while three outputs (two of them through links) are written.
seed 34 $'curve\n--feed\nmethane=1\n--from\n0\n--to\n2\n--step\n1\n--csv\nout.csv\n--svg\nout.svg\n--json\nout.json' ''
seed 150 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\nold.link\n--svg\no.link\n--json\nx.json' ''
seed 250 $'profile\n--feed\nmethane=0.9,ethane=0.1\n--profile\nin.txt\n--svg\nout.svg\n--csv\nold.csv' $'km,T_C,P_bar\n0,25,100\n10,10,80\n'
seed 51 $'meas.csv\n--svg\nchart.svg' ''
# Interrupted while writing: the chart into slow.pipe, which this target
# reads only so slowly that the write waits, the other outputs' temporary
# files complete: SIGINT, SIGTERM, SIGHUP. Uninterrupted, nobody reads the
# pipe: refused at once.
seed 4 $'curve\n--feed\nmethane=1\n--methanol\n0,10,20\n--from\n0\n--to\n6\n--step\n1\n--csv\nold.csv\n--json\no.link\n--svg\nslow.pipe' ''
seed 6 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\nout.csv\n--svg\nslow.pipe' ''
seed 10 $'profile\n--feed\nmethane=1\n--profile\nin.txt\n--json\nold.link\n--svg\nslow.pipe' $'km,T_C,P_bar\n0,25,100\n10,10,80\n'
seed 5 $'meas.csv\n--svg\nslow.pipe' ''
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv\nout.csv\n--svg\nslow.pipe' ''
# An option with '=' and nothing after it: refused, the next argument not
# taken as its file.
seed 5 $'in.txt\n--svg=\nout.svg' "$meas"
seed 0 $'margin\n--feed\nmethane=1\n--temperature\n5\n--pressure\n70\n--csv=\nout.csv' ''
