#!/usr/bin/env bash
# Installs what is missing, builds the worker and the stand-in host, and runs
# one editing run on the sample photograph: the worker's window opens on it
# with its masking brushes and eyedroppers; a stroke and Apply write
# samples/chelsea-result.png (the image with the mask in its alpha channel),
# closing the window writes nothing (with strokes, it asks first). Extra arguments go to oxbhost (see oxbhost --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${ORVIK_JOBS:-$(nproc)}" --target quillmere oxbhost
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'TEXT'
demo: no display. The worker's window waits for you to press Apply or close it,
so the demo needs a desktop session (or ssh -X). Without one, the same run is
driven end to end, buttons pressed by the test, with:
    ctest --test-dir build -R "PluginRun|CutOut" --output-on-failure
TEXT
  exit 2
fi
exec build/bin/oxbhost --worker build/bin/quillmere \
  --in samples/chelsea.png --out samples/chelsea-result.png "$@"
