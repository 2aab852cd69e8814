#!/usr/bin/env bash
# Installs the Python module with pip, offline and without build isolation,
# into a virtual environment on Debian's Python (with its packages), reusing
# the CMake build folder BUILD; then imports it from there and runs the
# example script with it.
#   scripts/test_pip_install.sh BUILD PYTHON
set -euo pipefail
build=$(cd "$1" && pwd)
python=$2
top=$(cd "$(dirname "$0")/.." && pwd)
venv=$build/pip-venv
rm -rf "$venv"
"$python" -m venv --system-site-packages --without-pip "$venv"
# pip itself comes from Debian's python3-pip, seen through the system site.
MELDON_CMAKE_BUILD=$build "$venv/bin/python" -m pip install --no-build-isolation --no-index --no-deps -q \
  --disable-pip-version-check "$top" >"$build/pip-install.log" 2>&1 ||
  { cat "$build/pip-install.log"; echo "test_pip_install: pip install failed" >&2; exit 1; }
cd "$build"
where=$(PYTHONPATH= "$venv/bin/python" -c 'import meldon; print(meldon.__file__)')
case $where in
  "$venv"/*) ;;
  *) echo "test_pip_install: meldon imported from $where, not from $venv" >&2; exit 1 ;;
esac
PYTHONPATH= MPLCONFIGDIR=$build/pip-mpl "$venv/bin/python" "$top/examples/hydrate_curves.py" --step 5 \
  --output "$build/pip-example.png"
echo "test_pip_install: installed in $venv, example written to $build/pip-example.png"
