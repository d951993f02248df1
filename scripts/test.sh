#!/usr/bin/env bash
# Sets up, builds everything once in the dev preset (debug, address and undefined-behaviour
# sanitizers, warnings as errors) and runs the whole test suite, the format check included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev "$@"
