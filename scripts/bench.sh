#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build). OpenCV and pixman are
# installed here only: they give the outside reference figures.
#   scripts/bench.sh [--benchmark_filter=REGEX ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# OpenCV and pixman give the outside reference figures; nothing else needs them.
missing=()
for pkg in libopencv-dev libpixman-1-dev; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
for b in build/bin/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
