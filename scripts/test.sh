#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the optimised build (ORVIK_BUILD_TYPE, default RelWithDebInfo): each
#      test executable once whole (with ORVIK_SANITIZERS=0 also every suite in
#      a process of its own); ORVIK_OPTIMISED=0 leaves this stage out (.ci/run
#      does: see there),
#   2. one library without precompiled headers (ORVIK_NOPCH_TARGET, default
#      orvik_app),
#   3. every test built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (clang), each executable once whole,
#   4. every fuzz target for ORVIK_FUZZ_SECONDS (default 20) each (scripts/fuzz.sh), built in
#      the AddressSanitizer tree of stage 3,
#   5. the concurrency tests built with ThreadSanitizer (clang), each suite in
#      a process of its own.
# ORVIK_SANITIZERS=0 runs only the first two; ORVIK_FUZZ_SECONDS=0 leaves out the fourth.
# ORVIK_PRUNE_TREES=1 (the default when CI=true) removes each tree after its stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=${ORVIK_JOBS:-$(nproc)}
# A tree is removed once its stage is over when ORVIK_PRUNE_TREES is 1 (the
# default under CI): the sanitizer trees alone take some 25 GB, and a machine
# with little disk left must still get through every stage.
prune=${ORVIK_PRUNE_TREES:-$([[ "${CI:-}" == "true" ]] && echo 1 || echo 0)}
prune_tree() { # build_dir...
  if [[ "$prune" == "1" ]]; then rm -rf "$@"; fi
}
begin=$(date +%s)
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
  if ((rc != 0)); then
    status=1
    { echo "ctest in $dir (exit $rc):"; sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true; } >>"$logdir/failures"
  fi
}

# Each test executable once whole, the way a developer runs one. CTest gives
# every suite a process of its own, which hides a test that leaves state
# behind (a window left open, a scale or a settings root left set) for the
# tests after it in the same process; here those break.
run_whole() { # build_dir [VAR=value...]
  local dir=$1
  shift
  local root="$PWD/$dir/testroot/whole"
  rm -rf "$root"
  mkdir -p "$root"
  local exe
  set +e
  find "$dir/bin" -maxdepth 1 -type f -name 'test_*' -perm -u+x -printf '%f\n' | sort |
    xargs -P "$jobs" -I{} env "$@" QT_QPA_PLATFORM=offscreen ORVIK_TEST_ROOT="$root/{}" ORVIK_BIN_DIR="$PWD/$dir/bin" \
      ORVIK_SOURCE_DIR="$PWD" bash -c 's=$(date +%s%N); timeout 1200 "$0" >"$1" 2>&1 || echo "{}" >>"$2"
        echo "$(( ($(date +%s%N) - s) / 1000000 )) {}" >>"$3"' \
      "$dir/bin/{}" "$root/{}.log" "$root/failed" "$root/times"
  set -e
  local total fail=0
  total=$(find "$dir/bin" -maxdepth 1 -type f -name 'test_*' -perm -u+x | wc -l)
  if [[ -f "$root/failed" ]]; then
    fail=$(wc -l <"$root/failed")
    status=1
    for exe in $(cat "$root/failed"); do
      echo "whole run of $dir/bin/$exe" >>"$logdir/failures"
      echo "== whole run of $exe FAILED:"
      grep -E -A4 ': Failure$' "$root/$exe.log" | head -40 || tail -20 "$root/$exe.log"
    done
  fi
  passed=$((passed + total - fail))
  failed=$((failed + fail))
  echo "== whole executables: $((total - fail)) of $total passed"
  # The slowest set the stage's length on few cores.
  if [[ -f "$root/times" ]]; then
    sort -rn "$root/times" | head -5 | awk '{ printf "   %-32s %7.1f s\n", $2, $1 / 1000 }'
  fi
}

# The CI leaves the optimised tree out (.ci/run); a developer's tree is
# RelWithDebInfo.
if [[ "${ORVIK_OPTIMISED:-1}" != "0" ]]; then
  start=$(date +%s)
  scripts/build.sh build -DCMAKE_BUILD_TYPE="${ORVIK_BUILD_TYPE:-RelWithDebInfo}"
  echo "== build: $(( $(date +%s) - start )) s"
  # With the sanitizer stages every executable runs whole here and under
  # AddressSanitizer; without them every suite also runs in a process of
  # its own.
  if [[ "${ORVIK_SANITIZERS:-1}" == "0" ]]; then
    start=$(date +%s)
    run_ctest build
    echo "== tests: $(( $(date +%s) - start )) s"
  fi
  start=$(date +%s)
  run_whole build
  echo "== whole executables: $(( $(date +%s) - start )) s"
  if ((status == 0)); then prune_tree build; fi
elif [[ "${ORVIK_SANITIZERS:-1}" == "0" ]]; then
  echo "ORVIK_OPTIMISED=0 and ORVIK_SANITIZERS=0 leave no test to run" >&2
  exit 2
fi

# Precompiled headers hide a missing include; one library built without them
# shows that its files still include what they use.
start=$(date +%s)
cmake -S . -B build-nopch -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_PCH=OFF -DORVIK_BUILD_TESTS=OFF \
      -DORVIK_BUILD_BENCH=OFF >/dev/null
cmake --build build-nopch -j "$jobs" --target "${ORVIK_NOPCH_TARGET:-orvik_app}"
echo "== build without precompiled headers (${ORVIK_NOPCH_TARGET:-orvik_app}): $(( $(date +%s) - start )) s"
prune_tree build-nopch

# The sanitizer trees are always built with clang (the optimised tree too
# unless CC/CXX say otherwise); a sanitizer tree configured with another
# compiler starts afresh.
san_compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
clang_tree() { # build_dir
  if [[ -f "$1/CMakeCache.txt" ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}

if [[ "${ORVIK_SANITIZERS:-1}" != "0" ]]; then
  start=$(date +%s)
  clang_tree build-asan
  # The fuzz targets share this tree's instrumented libraries (built once).
  fuzz=OFF
  if [[ "${ORVIK_FUZZ_SECONDS:-20}" != "0" ]]; then fuzz=ON; fi
  cmake -S . -B build-asan -G Ninja "${san_compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_SANITIZE=address \
        -DORVIK_BUILD_FUZZ=$fuzz -DORVIK_BUILD_BENCH=OFF >/dev/null
  asan_targets=(asan_tests)
  if [[ $fuzz == ON ]]; then asan_targets+=(fuzz_targets); fi
  cmake --build build-asan -j "$jobs" --target "${asan_targets[@]}"
  echo "== ASan/UBSan build: $(( $(date +%s) - start )) s"
  # Each executable whole: a fifth less time than a process per suite under
  # the sanitizers, and a test that leaves state behind breaks the ones after it.
  start=$(date +%s)
  run_whole build-asan ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  echo "== ASan/UBSan tests: $(( $(date +%s) - start )) s"

  if [[ "${ORVIK_FUZZ_SECONDS:-20}" != "0" ]]; then
    start=$(date +%s)
    echo "== fuzz targets, ${ORVIK_FUZZ_SECONDS:-20} s each"
    if ! ORVIK_FUZZ_SECONDS=${ORVIK_FUZZ_SECONDS:-20} ORVIK_FUZZ_TREE=build-asan scripts/fuzz.sh 2>&1 | tee "$logdir/fuzz.log"; then
      status=1
      grep -A8 -E '^fuzz .*: FAILED' "$logdir/fuzz.log" >>"$logdir/failures" || true
      echo "== fuzz: FAILED (reproducers in build-asan/findings/)"
    fi
    echo "== fuzz: $(( $(date +%s) - start )) s"
  fi
  # A failed stage keeps its tree (the fuzz findings live in it).
  if ((status == 0)); then prune_tree build-asan; fi

  start=$(date +%s)
  clang_tree build-tsan
  cmake -S . -B build-tsan -G Ninja "${san_compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_SANITIZE=thread \
        -DORVIK_BUILD_BENCH=OFF >/dev/null
  # The target list is read whole first: grep -q on a pipe stops reading at
  # its match, the writer dies of SIGPIPE and pipefail made the stage skip.
  tsan_targets=$(cmake --build build-tsan --target help)
  if grep -q '^concurrency_tests' <<<"$tsan_targets"; then
    cmake --build build-tsan -j "$jobs" --target concurrency_tests
    echo "== TSan build: $(( $(date +%s) - start )) s"
    start=$(date +%s)
    run_ctest build-tsan -L concurrency
    echo "== TSan tests: $(( $(date +%s) - start )) s"
  else
    echo "== TSan: the tree has no concurrency_tests target"
    status=1
  fi

fi

# What failed, again at the end, where a cut-short CI log still shows it.
if [[ -s "$logdir/failures" ]]; then
  echo "== what failed"
  cat "$logdir/failures"
fi
echo "all builds: $passed passed, $failed failed ($(( $(date +%s) - begin )) s)"
exit $status
