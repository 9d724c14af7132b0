#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build), with the outside peers
# (OpenCV, pixman) the dependency script installs.
#   scripts/bench.sh [--benchmark_filter=REGEX ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
for b in build/bin/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
