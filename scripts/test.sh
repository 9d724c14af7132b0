#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the optimised build,
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the concurrency tests built with ThreadSanitizer.
# ORVIK_SANITIZERS=0 runs only the first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=${ORVIK_JOBS:-$(nproc)}
export ORVIK_JOBS=$jobs
logdir=$(mktemp -d)
trap 'rm -rf "$logdir"' EXIT
passed=0
failed=0
status=0

run_ctest() { # build_dir label-args...
  local dir=$1; shift
  local log="$logdir/$(basename "$dir").log"
  set +e
  ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$jobs" "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  if [[ -n "$line" ]]; then
    local total fail
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    fail=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - fail))
    failed=$((failed + fail))
  fi
  if ((rc != 0)); then status=1; fi
}

start=$(date +%s)
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== build: $(( $(date +%s) - start )) s"
run_ctest build

if [[ "${ORVIK_SANITIZERS:-1}" != "0" ]]; then
  start=$(date +%s)
  scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_SANITIZE=address -DORVIK_BUILD_BENCH=OFF
  echo "== ASan/UBSan build: $(( $(date +%s) - start )) s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build-asan

  start=$(date +%s)
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_SANITIZE=thread \
        -DORVIK_BUILD_BENCH=OFF >/dev/null
  if cmake --build build-tsan --target help | grep -q '^concurrency_tests'; then
    cmake --build build-tsan -j "$jobs" --target concurrency_tests
    echo "== TSan build: $(( $(date +%s) - start )) s"
    run_ctest build-tsan -L concurrency
  fi
fi

echo "all builds: $passed passed, $failed failed"
exit $status
