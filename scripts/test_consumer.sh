#!/usr/bin/env bash
# Installs build folder BUILD into BUILD/stage with cmake --install (what
# make install PREFIX=... runs), builds examples/consumer against that prefix
# with find_package(meldon), runs it, and compares its numbers with
# meldon-batch; the installed programs run from the PATH.
#   scripts/test_consumer.sh BUILD MELDON-BATCH
set -euo pipefail
build=$(cd "$1" && pwd)
batch=$2
top=$(cd "$(dirname "$0")/.." && pwd)
stage=$build/stage
rm -rf "$stage" "$build/consumer"

cmake --install "$build" --prefix "$stage" >/dev/null
# The package holds the library, its CMake files and the one public header.
headers=$(cd "$stage/include" && find . -type f | sort)
if [ "$headers" != "./meldon/meldon.hpp" ]; then
  echo "test_consumer: installed headers are not just meldon/meldon.hpp:" $headers >&2
  exit 1
fi
for f in lib/libmeldon.a lib/cmake/meldon/meldonConfig.cmake lib/cmake/meldon/meldonConfigVersion.cmake; do
  [ -f "$stage/$f" ] || { echo "test_consumer: $f is not installed" >&2; exit 1; }
done
# The programs, found on the PATH and answering as the built ones.
version=$(sed -n 's/^project(meldon VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
for p in meldon meldon-batch meldon-validate meldon-web; do
  [ -x "$stage/bin/$p" ] || { echo "test_consumer: bin/$p is not installed" >&2; exit 1; }
done
for p in meldon-batch meldon-validate meldon-web; do
  found=$(PATH="$stage/bin:/usr/bin:/bin" command -v "$p")
  [ "$found" = "$stage/bin/$p" ] || { echo "test_consumer: $p on the PATH is '$found'" >&2; exit 1; }
  PATH="$stage/bin:/usr/bin:/bin" "$p" --help >/dev/null || { echo "test_consumer: $p --help failed" >&2; exit 1; }
done
for p in meldon-batch meldon-web; do
  out=$(PATH="$stage/bin:/usr/bin:/bin" "$p" --version)
  case "$out" in
    *"$version"*) ;;
    *) echo "test_consumer: $p --version says '$out', not $version" >&2; exit 1 ;;
  esac
done

cmake -S "$top/examples/consumer" -B "$build/consumer" -DCMAKE_PREFIX_PATH="$stage" >/dev/null
cmake --build "$build/consumer" >/dev/null
got=$("$build/consumer/consumer")

# The same numbers from meldon-batch, in kelvin and kilopascal.
gas=methane=0.9,ethane=0.07,propane=0.03
row=$("$batch" curve --feed $gas --temperature-unit K --pressure-unit kPa --from 280 --to 280 --step 1 | tail -n 1)
read -r _ p s phase _ <<<"$row"
t=$("$batch" temperature --feed $gas --temperature-unit K --pressure-unit kPa --pressure 7000 |
  sed -n 's/.*kPa: \([0-9.]*\) K .*/\1/p')
want="hydrate pressure at 280 K: $p kPa, structure $s, $phase
formation temperature at 7000 kPa: $t K
refused: temperature_k = 5 lies outside the data range 140 K to 330 K
meldon $version"
if [ "$got" != "$want" ]; then
  diff <(echo "$want") <(echo "$got") >&2 || true
  echo "test_consumer: the consumer's output differs from the expected (< expected, > got)" >&2
  exit 1
fi
echo "test_consumer: built against $stage and ran: $(echo "$got" | head -n 1)"
