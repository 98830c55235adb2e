#!/usr/bin/env bash
# The static checks of .clang-tidy over every source file of src/, with the plain build's
# compile commands. Slow (a minute or more per core for the whole tree), so not part of ./test.
#   scripts/tidy.sh [-j N] [folder under src/, e.g. app/setup]
# Exit code 1 when anything is reported.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=2
if [ "${1:-}" = "-j" ]; then
    jobs=$2
    shift 2
fi
folder=${1:-}

command -v run-clang-tidy >/dev/null || scripts/ensure-deps.sh
[ -f build/plain/compile_commands.json ] || cmake --preset plain >/dev/null

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Generated sources (moc, resources) are not ours to check.
nice run-clang-tidy -quiet -j "$jobs" -p build/plain "$(pwd)/src/${folder}.*\\.cpp\$" 2>/dev/null |
    tee "$log" | grep -E '(warning|error):' || true
if grep -qE '(warning|error):' "$log"; then
    echo "clang-tidy reported the findings above." >&2
    exit 1
fi
echo "clang-tidy: src/ is clean."
