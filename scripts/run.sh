#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the program,
# under a virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/release/src/velmora "$@"
fi
exec build/release/src/velmora "$@"
