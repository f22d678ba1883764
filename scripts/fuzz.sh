#!/usr/bin/env bash
# Builds the fuzz targets (clang 19, libFuzzer with the sanitizers) and runs
# one target or all of them, each for the given seconds (60 by default).
# Inputs that find something are kept in build/fuzz/findings/<target>/ and
# make the script end non-zero; new corpus entries stay in
# build/fuzz/corpus/<target>/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}

targets=()
for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
if [ "$target" != all ]; then
  [ -d "fuzz/corpus/$target" ] || { echo "unknown fuzz target: $target (one of: ${targets[*]})" >&2; exit 2; }
  targets=("$target")
fi

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

export PATH=/usr/lib/llvm-19/bin:$PATH  # llvm-symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
status=0
for name in "${targets[@]}"; do
  echo "== $name: $seconds s"
  corpus=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  # A slow input is a finding too: no single input may take 10 s.
  "build/fuzz/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -print_funcs=0 \
    -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$name" || { status=1; echo "== $name: finding in $findings" >&2; }
done
exit $status
