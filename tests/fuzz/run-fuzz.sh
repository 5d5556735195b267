#!/usr/bin/env bash
# Runs the libFuzzer targets of the fuzz build from their seed corpora.
#
#   tests/fuzz/run-fuzz.sh [SECONDS] [TARGET...]      (SECONDS each, every target by default)
#
# Without SECONDS (as scripts/test runs it) every target makes a fixed number of inputs from a fixed
# seed, starting from the repository's seeds only: the same build finds the same things on every
# machine, so a test run never fails by chance. With SECONDS it explores for that long, from a
# random seed, and keeps what it learns in build/fuzz/runs/corpus/ for the next long run.
#
# A target that breaks an invariant or trips a sanitizer fails the run; libFuzzer writes the input
# to build/fuzz/runs/findings/<target>/. New inputs that reach new code land in build/fuzz/runs/corpus/<target>/
# (the seeds in the repository stay as they are). Targets named in tests/fuzz/open-faults.txt break
# an invariant on a fault that is reported and not yet mended: their findings are shown, not counted.
set -uo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/common.sh"
FUZZ="$ROOT/tests/fuzz"
OUT="$BUILD/fuzz/runs"
seconds=${1:-}
shift || true
# Inputs per target in the fixed run: about five seconds each on an idle machine.
fixed_runs() {
  case "$1" in
    engine_free_space) echo 40 ;;
    engine_shred) echo 600 ;;
    target_collection) echo 4000 ;;
    split_join) echo 1000 ;;
    *) echo 20000 ;;
  esac
}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(command_line clipboard_lines settings target_collection kestrun_run engine_shred engine_free_space split_join recycle_record path_policies)
fi

open_fault() { grep -q "^$1:" "$FUZZ/open-faults.txt" 2>/dev/null; }

# Runs one target; its verdict (passed, failed or known) goes to $OUT/logs/<target>.verdict, its lines to
# $OUT/logs/<target>.report.
fuzz_one() {
  local t=$1 exe="$BUILD/fuzz/targets/fuzz_$1" budget corpus what runs verdict
  mkdir -p "$OUT/corpus/$t" "$OUT/findings/$t" "$OUT/logs"
  exec 2>"$OUT/logs/$t.report"
  if [ ! -x "$exe" ]; then
    log "fuzz $t: no $exe (build the fuzz preset)"
    echo failed >"$OUT/logs/$t.verdict"
    return
  fi
  if [ -n "$seconds" ]; then
    # The run's own corpus first: libFuzzer adds what it finds there, and reads the seeds beside it.
    budget=(-max_total_time="$seconds")
    corpus="$OUT/corpus/$t"
    what="in $seconds s"
  else
    runs=$(fixed_runs "$t")
    budget=(-seed=1 -runs="$runs")
    corpus="$OUT/fixed/$t"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    what="in $runs inputs from seed 1"
  fi
  if "$exe" "${budget[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$OUT/findings/$t/" "$corpus" "$FUZZ/corpus/$t" >"$OUT/logs/$t.log" 2>&1; then
    log "fuzz $t: no finding $what ($(grep -c . <(ls "$corpus")) inputs in its corpus)"
    verdict=passed
  elif open_fault "$t"; then
    log "fuzz $t: finding on an open fault:$(grep "^$t:" "$FUZZ/open-faults.txt" | cut -d: -f2-)"
    grep -a -m1 -E "invariant broken|ERROR: |runtime error" "$OUT/logs/$t.log" >&2
    verdict=known
  else
    log "fuzz $t: FINDING, input kept in $OUT/findings/$t/"
    grep -a -E "invariant broken|ERROR: |runtime error|SUMMARY" "$OUT/logs/$t.log" | head -5 >&2
    verdict=failed
  fi
  echo "$verdict" >"$OUT/logs/$t.verdict"
}

# Each target is one process of its own and its run is fixed by its seed: they run side by side, at most
# one per core.
mkdir -p "$OUT/logs"
jobs_max=$(nproc)
for t in "${targets[@]}"; do
  rm -f "$OUT/logs/$t.verdict"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
  fuzz_one "$t" &
done
wait
passed=0 failed=0 known=0
for t in "${targets[@]}"; do
  cat "$OUT/logs/$t.report" >&2
  case $(cat "$OUT/logs/$t.verdict" 2>/dev/null) in
    passed) passed=$((passed + 1)) ;;
    known) known=$((known + 1)) ;;
    *) failed=$((failed + 1)) ;;
  esac
done
[ $known -eq 0 ] || log "fuzz: $known targets found open faults (tests/fuzz/open-faults.txt)"
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
