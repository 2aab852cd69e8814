#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
need=()
# librsvg2-bin and imagemagick: the two SVG renderers of the plot tests.
# locales: the character maps and locale sources from which the tests
# compile a comma-decimal locale.
# libcpp-httplib-dev and pkg-config: the HTTP server of meldon-web;
# chromium, chromium-driver and python3-selenium: its test in a
# headless browser.
# python3-dask and python3-distributed: the field screening example on a
# cluster, its test and its benchmark.
# python3-scipy: scripts/fit_inhibitors.py, the offline fit of the inhibitor models.
for pkg in cmake g++ make libgtest-dev libbenchmark-dev clang libclang-rt-14-dev libcli11-dev clang-format valgrind \
  librsvg2-bin imagemagick locales \
  libcpp-httplib-dev pkg-config chromium chromium-driver python3-selenium \
  pybind11-dev python3-pybind11 python3-numpy python3-scipy python3-pytest python3-matplotlib python3-setuptools python3-wheel python3-venv python3-pip python3-dev \
  python3-dask python3-distributed; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
