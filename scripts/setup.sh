#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# and the page scripts' linter from npm; `setup.sh fuzz` adds the compiler
# the fuzz targets are built with. Quick and silent when everything is
# already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  libfmt-dev nlohmann-json3-dev libsimdjson-dev libicu-dev libbrotli-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl weston
  python3-pil binutils-mingw-w64-x86-64 fonts-dejavu-core nodejs
)
# Debian 12's default clang cannot compile std::expected with GCC 12's library;
# llvm-19 brings the symbolizer that names the functions in a finding's trace.
if [ "${1:-}" = fuzz ]; then packages+=(clang-19 libclang-rt-19-dev llvm-19); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of Node.js and is a package of its own in Debian's.
command -v npm >/dev/null || missing+=(npm)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The page scripts' linter, as its lock file pins it.
lint="$(cd "$(dirname "$0")/.." && pwd)/tests/lint"
if [ ! -f "$lint/node_modules/.package-lock.json" ] || [ "$lint/package-lock.json" -nt "$lint/node_modules/.package-lock.json" ]; then
  echo "installing the page scripts' linter" >&2
  npm ci --prefix "$lint" --no-audit --no-fund --loglevel=error >/dev/null
fi
