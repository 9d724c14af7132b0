#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) in build-fuzz and
# runs each for a fixed time, starting from its seed corpus fuzz/corpus/<name>/.
#   scripts/fuzz.sh [target...]        (default: every target)
# ORVIK_FUZZ_SECONDS: time per target (default 30). ORVIK_JOBS: targets run
# side by side. A finding fails the run and leaves its reproducer in
# build-fuzz/findings/<target>/; replay it with build-fuzz/bin/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# ORVIK_FUZZ_TREE: an existing tree configured with ORVIK_BUILD_FUZZ=ON to use
# instead (scripts/test.sh passes its AddressSanitizer tree).
dir=${ORVIK_FUZZ_TREE:-build-fuzz}
# Relative to the source tree, or absolute.
[[ $dir == /* ]] || dir=$root/$dir
seconds=${ORVIK_FUZZ_SECONDS:-30}
# A fixed seed makes a CI run repeatable; set ORVIK_FUZZ_SEED=0 for a random one when exploring.
seed=${ORVIK_FUZZ_SEED:-1}
jobs=${ORVIK_JOBS:-$(nproc)}

if [[ ! -f "$dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_BUILD_FUZZ=ON \
    -DORVIK_BUILD_TESTS=OFF -DORVIK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir" -j "$jobs" --target fuzz_targets

if (($# > 0)); then
  targets=("$@")
else
  targets=()
  for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi

mkdir -p "$dir/logs"
# One target: its own working corpus (kept between runs) beside the seeds.
run_one() {
  local t=$1
  local findings="$dir/findings/$t"
  local work="$dir/corpus/$t"
  local log="$dir/logs/$t.log"
  rm -rf "$findings"
  mkdir -p "$findings" "$work"
  if [[ ! -x "$dir/bin/$t" ]]; then
    echo "fuzz $t: FAILED, no such target"
    return 1
  fi
  local rc=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0" \
    "$dir/bin/$t" -max_total_time="$seconds" -seed="$seed" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  if ((rc == 0)); then
    local runs
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -1)
    echo "fuzz $t: ok, ${runs:-?} inputs in ${seconds} s"
    return 0
  fi
  local reproducer
  reproducer=$(sed -nE 's/.*Test unit written to (.*)$/\1/p' "$log" | tail -1)
  echo "fuzz $t: FAILED (exit $rc), reproducer: ${reproducer:-none written}, log: $log"
  grep -E 'FINDING|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" | head -5 | sed 's/^/    /' || true
  # A CI machine's tree is gone with it: the reproducer travels in the log
  # (gzip -d < <(base64 -d) gives it back).
  if [[ -n "$reproducer" && -f "$reproducer" ]]; then
    local packed
    packed=$(gzip -9c "$reproducer" | base64 -w0)
    if ((${#packed} <= 24000)); then
      echo "    reproducer, gzip + base64: $packed"
    else
      echo "    reproducer too large for the log (${#packed} base64 bytes packed)"
    fi
  fi
  return 1
}

status=0
running=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  running=$((running + 1))
  if ((running >= jobs)); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
    running=$((running - 1))
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
