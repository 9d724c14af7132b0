#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build).
#   scripts/bench.sh [--benchmark_filter=REGEX ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# OpenCV serves only as a yardstick in the benchmarks, not as a dependency.
if [[ "$(dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null || true)" != "install ok installed" ]]; then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libopencv-dev
fi
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
for b in build/bin/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
