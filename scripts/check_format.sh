#!/usr/bin/env bash
# Lists the C++ files of the repository that clang-format would change and
# exits 1 when there are any. Run from anywhere inside the checkout.
set -u
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || exit 2
cd "$top" || exit 2
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
bad=0
while IFS= read -r f; do
  [ -f "$f" ] || continue
  if ! clang-format "$f" | cmp -s - "$f"; then
    echo "not formatted: $f (clang-format -i $f)"
    bad=1
  fi
done < <(git ls-files '*.cpp' '*.h')
exit $bad
