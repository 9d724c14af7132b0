#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build). OpenCV (with its
# contrib matting module) and pixman are installed here only: they give the
# outside reference figures.
#   scripts/bench.sh [--benchmark_filter=REGEX ...]
#   scripts/bench.sh --quality [--small | --large]   the cut-out quality table
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
quality=0
if [[ "${1:-}" == "--quality" ]]; then
  quality=1
  shift
fi
# OpenCV and pixman give the outside reference figures; nothing else needs them.
missing=()
for pkg in libopencv-dev libopencv-contrib-dev libpixman-1-dev; do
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
if [[ $quality -eq 1 ]]; then
  # The table's peers must be there: configuring stops with a message if not.
  generator=()
  [[ -f build/build.ninja ]] || generator=(-G Ninja)
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_BUILD_QUALITY=ON >/dev/null
  cmake --build build -j "${ORVIK_JOBS:-$(nproc)}" --target quality_table
  exec build/bin/quality_table "$@"
fi
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
for b in build/bin/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
