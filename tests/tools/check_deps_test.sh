#!/usr/bin/env bash
# The dependency check proves something only if it fails when a package is
# missing: run it on the real list (passes) and on a copy without one
# package the build needs (fails and names it).
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
check="$src/tools/check-deps"

"$check" "$build" "$src/tools/install-deps.sh" >/dev/null

copy=$(mktemp)
trap 'rm -f "$copy"' EXIT
sed 's/ libqt6opengl6-dev//' "$src/tools/install-deps.sh" > "$copy"
if err=$("$check" "$build" "$copy" 2>&1 >/dev/null); then
  echo "a lista sem libqt6opengl6-dev foi aceita" >&2
  exit 1
fi
grep -q 'libqt6opengl6-dev' <<<"$err" || { echo "a falha não nomeia o pacote: $err" >&2; exit 1; }
echo "ok"
