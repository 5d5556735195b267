#!/usr/bin/env bash
# Sets our split and join against GNU split -b and cat on the same file in one run, and prints the
# ratios (their time / ours: 1.0 is as fast, above is faster). Every figure is the best of RUNS.
#
#   tests/bench/split/compare.sh [MIB] [FOLDER]     (default 1024 MiB in build/bench-split)
#
# Ours runs as a Windows program under Wine on the work folder's files (its drive W:) and times only its job;
# GNU split and cat run natively and are timed around the process. Both write the same pieces.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/../../../scripts/common.sh"
mib=${1:-1024}
work=${2:-$BUILD/bench-split}
RUNS=${RUNS:-3}
PIECE=${PIECE:-100431872}   # the "Zip 100" preset
BENCH=$BUILD/win64/tests/bench/split/split_bench.exe
[ -f "$BENCH" ] || { echo "missing $BENCH: build the win64 preset first" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/ours" "$work/gnu" "$work/joined"
trap 'rm -rf "$work"' EXIT
work=$(realpath "$work")
winpath() { local rel; rel=$(realpath -m "$1"); printf 'W:%s' "$(printf '%s' "${rel#"$work"}" | tr / '\\')"; }
head -c $((mib * 1048576)) /dev/urandom >"$work/big.bin"
wine_use_work_folder "$work"
wine_start || log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"

seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }
best() { sort -g | head -n 1; }

gnu_split=() ; gnu_cat=() ; our_split=() ; our_join=()
for run in $(seq "$RUNS"); do
  rm -f "$work"/gnu/* "$work"/ours/* "$work"/joined/*
  # Every step starts without dirty pages of the one before, so no writer pays for another's.
  sync
  # The order alternates, so neither side always finds the source in the cache and the other not.
  if [ $((run % 2)) -eq 1 ]; then
    our_split+=("$("$WINE" "$BENCH" split "$(winpath "$work/big.bin")" "$(winpath "$work/ours")" "$PIECE" </dev/null 2>/dev/null | cut -d' ' -f1)")
    sync
    our_join+=("$("$WINE" "$BENCH" join "$(winpath "$work/ours")" big.split "$(winpath "$work/joined")" </dev/null 2>/dev/null | cut -d' ' -f1)")
    sync
    gnu_split+=("$(seconds split -b "$PIECE" -a 3 -d "$work/big.bin" "$work/gnu/big.")")
    sync
    gnu_cat+=("$(seconds sh -c "cat '$work'/gnu/big.* >'$work/gnu/joined.bin'")")
    sync
  else
    gnu_split+=("$(seconds split -b "$PIECE" -a 3 -d "$work/big.bin" "$work/gnu/big.")")
    sync
    gnu_cat+=("$(seconds sh -c "cat '$work'/gnu/big.* >'$work/gnu/joined.bin'")")
    sync
    sync
    our_split+=("$("$WINE" "$BENCH" split "$(winpath "$work/big.bin")" "$(winpath "$work/ours")" "$PIECE" </dev/null 2>/dev/null | cut -d' ' -f1)")
    sync
    our_join+=("$("$WINE" "$BENCH" join "$(winpath "$work/ours")" big.split "$(winpath "$work/joined")" </dev/null 2>/dev/null | cut -d' ' -f1)")
  fi
  cmp -s "$work/big.bin" "$work/joined/big.bin" || { echo "joined file DIFFERS from the source" >&2; exit 1; }
  cmp -s "$work/ours/big.001" "$work/gnu/big.000" || { echo "first piece DIFFERS from GNU split's" >&2; exit 1; }
done

gs=$(printf '%s\n' "${gnu_split[@]}" | best); gc=$(printf '%s\n' "${gnu_cat[@]}" | best)
os=$(printf '%s\n' "${our_split[@]}" | best); oj=$(printf '%s\n' "${our_join[@]}" | best)
printf '%s MiB, pieces of %s bytes, best of %s\n' "$mib" "$PIECE" "$RUNS"
printf 'split: GNU split -b %6.2f s   ours %6.2f s   ratio %.2f (goal >= 0.8)\n' "$gs" "$os" "$(echo "$gs / $os" | bc -l)"
printf 'join:  cat          %6.2f s   ours %6.2f s   ratio %.2f (goal >= 0.8)\n' "$gc" "$oj" "$(echo "$gc / $oj" | bc -l)"
