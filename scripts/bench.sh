#!/usr/bin/env bash
# Installs what is missing, builds the benchmark build's bridge benchmark and
# runs it: the shell's loopback test build against a bare web-view window,
# several rounds, printing each figure as shell / bare. Arguments go to the
# driver (bench/bridge/run.py), e.g. --rounds 4.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target bridge_bench
exec python3 bench/bridge/run.py build/bench/bench/bridge/programs.json "$@"
