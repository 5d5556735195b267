#!/usr/bin/env bash
# Sets our split and join against GNU split -b and cat on the same file in one run, and prints the
# ratios (their time / ours: 1.0 is as fast, above is faster).
#
#   tests/bench/split/compare.sh [MIB] [FOLDER]     (default 1024 MiB in build/bench-split)
#
# Ours runs as a Windows program under Wine on the work folder's files (its drive W:) and times only its job;
# GNU split and cat run natively and are timed around the process. Both write the same pieces.
# A third joiner shows the floor: the bare ReadFile/WriteFile loop over the same pieces under Wine. GNU cat
# copies inside the kernel (copy_file_range), which no Win32 call reaches under Wine, so a join through the
# Win32 file API moves every byte into the process and out again; "join / floor" says how much of the
# distance to cat is the job's own.
#
# Paired rounds: every round runs each contender once, in an order rotated every round, and the figures
# are medians of the per-round ratios, so neither a cache warmed by the one before nor a change of the
# machine's load in the middle of the run favours one side.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/../../../scripts/common.sh"
mib=${1:-1024}
work=${2:-$BUILD/bench-split}
RUNS=${RUNS:-5}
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
ours() { "$WINE" "$BENCH" "$@" </dev/null 2>/dev/null | cut -d' ' -f1; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Every step starts without dirty pages of the one before, so no writer pays for another's.
run_split() {
  sync
  case $1 in
    ours) rm -f "$work"/ours/*; t[osplit]=$(ours split "$(winpath "$work/big.bin")" "$(winpath "$work/ours")" "$PIECE") ;;
    gnu) rm -f "$work"/gnu/*; t[gsplit]=$(seconds split -b "$PIECE" -a 3 -d "$work/big.bin" "$work/gnu/big.") ;;
  esac
}
run_join() {
  rm -f "$work"/joined/*
  sync
  case $1 in
    ours) t[ojoin]=$(ours join "$(winpath "$work/ours")" big.split "$(winpath "$work/joined")")
          cmp -s "$work/big.bin" "$work/joined/big.bin" || { echo "joined file DIFFERS from the source" >&2; exit 1; } ;;
    cat) t[cat]=$(seconds sh -c "cat '$work'/gnu/big.* >'$work/joined/cat.bin'") ;;
    floor) local pieces=() f
           for f in "$work"/ours/big.[0-9][0-9][0-9]; do pieces+=("$(winpath "$f")"); done
           t[floor]=$(ours copy "$(winpath "$work/joined/floor.bin")" "${pieces[@]}") ;;
  esac
}

declare -a r_split r_join r_floor r_jf
splitters=(ours gnu)
joiners=(ours cat floor)
for ((i = 0; i < RUNS; i++)); do
  declare -A t=()
  for ((k = 0; k < 2; k++)); do run_split "${splitters[$(((i + k) % 2))]}"; done
  cmp -s "$work/ours/big.001" "$work/gnu/big.000" || { echo "first piece DIFFERS from GNU split's" >&2; exit 1; }
  for ((k = 0; k < 3; k++)); do run_join "${joiners[$(((i + k) % 3))]}"; done
  printf 'round %d: split ours %.2f s GNU %.2f s; join ours %.2f s cat %.2f s floor %.2f s\n' "$((i + 1))" \
    "${t[osplit]}" "${t[gsplit]}" "${t[ojoin]}" "${t[cat]}" "${t[floor]}"
  r_split+=("$(ratio "${t[gsplit]}" "${t[osplit]}")")
  r_join+=("$(ratio "${t[cat]}" "${t[ojoin]}")")
  r_floor+=("$(ratio "${t[cat]}" "${t[floor]}")")
  r_jf+=("$(ratio "${t[floor]}" "${t[ojoin]}")")
done

printf '%s MiB, pieces of %s bytes, medians of %s paired rounds (their time / ours)\n' "$mib" "$PIECE" "$RUNS"
printf 'split vs GNU split -b:            %s (goal >= 0.8)\n' "$(median "${r_split[@]}")"
printf 'join  vs cat:                     %s (goal >= 0.8)\n' "$(median "${r_join[@]}")"
printf 'bare Win32 copy loop vs cat:      %s (the floor under Wine)\n' "$(median "${r_floor[@]}")"
printf 'join  vs the bare Win32 loop:     %s (1.0: the job adds nothing)\n' "$(median "${r_jf[@]}")"
