#!/usr/bin/env bash
# Installs what is missing, builds the worker and the stand-in host, and runs
# the stand-in host on the sample photograph.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${ORVIK_JOBS:-$(nproc)}" --target quillmere oxbhost
exec build/bin/oxbhost --worker build/bin/quillmere --quit-after-handshake "$@"
