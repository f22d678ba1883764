#!/usr/bin/env bash
# Installs what is missing, builds the benchmark build's bridge benchmark and
# runs it: the shell's loopback test build against a bare web-view window,
# several rounds, printing each figure as shell / bare. Arguments go to the
# driver (bench/bridge/run.py), e.g. --rounds 4, or --cores 2 (--cpus 0,1)
# to confine both programs, with every process and thread they start, to the
# same processors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target bridge_bench
exec python3 bench/bridge/run.py build/bench/bench/bridge/programs.json "$@"
