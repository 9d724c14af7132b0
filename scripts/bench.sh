#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build), with the outside peers
# (OpenCV, pixman, libtiff, libpng) the dependency script installs.
#   scripts/bench.sh [--benchmark_filter=REGEX ...]
#   scripts/bench.sh --quality [--small | --large]   the cut-out quality table
#   scripts/bench.sh --report   the figures that have a peer, as one Markdown table
#     (pinned to ORVIK_BENCH_CORES, a taskset list, default every core;
#     each row ORVIK_BENCH_PAIRS interleaved runs of ours and the peer, default
#     15, the median pair ratio and its spread reported; ORVIK_BENCH_MIN_TIME
#     each run's measuring time, Google Benchmark's default when unset)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [[ "${1:-}" == "--quality" ]]; then
  shift
  # The table's matting peer lives in OpenCV's contrib modules; nothing else
  # needs them.
  status=$(dpkg-query -W -f='${Status}' libopencv-contrib-dev 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    echo "Installing: libopencv-contrib-dev"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libopencv-contrib-dev
  fi
  # The table's peers must be there: configuring stops with a message if not.
  generator=()
  [[ -f build/build.ninja ]] || generator=(-G Ninja)
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_BUILD_QUALITY=ON >/dev/null
  cmake --build build -j "${ORVIK_JOBS:-$(nproc)}" --target quality_table
  exec build/bin/quality_table "$@"
fi
if [[ "${1:-}" == "--report" ]]; then
  generator=()
  [[ -f build/build.ninja ]] || generator=(-G Ninja)
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cores=${ORVIK_BENCH_CORES:-0-$(($(nproc) - 1))}
  # The binaries the table's rows name, so a new row never runs a stale binary.
  names=$(python3 scripts/bench_report.py --binaries)
  read -r -a targets <<<"$names"
  taskset -c "$cores" cmake --build build -j "${ORVIK_JOBS:-$(nproc)}" --target "${targets[@]}"
  exec python3 scripts/bench_report.py build/bin "$cores" "${ORVIK_BENCH_PAIRS:-15}"
fi
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
for b in build/bin/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
