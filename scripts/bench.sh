#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build). OpenCV is installed here
# only: it gives the outside reference figures and nothing else needs it.
#   scripts/bench.sh [--benchmark_filter=REGEX ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
status=$(dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null || true)
if [[ "$status" != "install ok installed" ]]; then
  echo "Installing: libopencv-dev"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libopencv-dev
fi
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
for b in build/bin/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
