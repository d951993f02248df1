#!/usr/bin/env bash
# Sets up, builds everything once in the dev preset (debug, address and undefined-behaviour
# sanitizers, warnings as errors) and runs the whole test suite, the format check included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# The build takes about 2.5 GB and its compiler cache up to CCACHE_MAXSIZE: say so before a full
# disk stops a link half-way.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-3G}"
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ -n "$free_kb" ] && [ "$free_kb" -lt 4000000 ]; then
  echo "warning: only $((free_kb / 1024)) MB free here; the sanitized build needs about 3 GB" >&2
fi
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev "$@"
