#!/usr/bin/env bash
# Compares the engine's throughput on one file system, in one run, with dd (zeros, fsync) and GNU
# shred -n 1, checks that 3 passes cost about 3 times one, and that the working set stays flat
# from a 4 MiB to a 4 GiB file. Run by hand after building the win64 preset:
#   tests/bench/wipeengine/compare.sh [folder on the file system to test]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
export LC_ALL=C  # decimal points for awk and sort
EXE="$BUILD/win64/tests/bench/wipeengine/wipeengine_throughput.exe"
DIR=$(realpath -m "${1:-$BUILD/bench-wipe}")
SIZE_MIB=${SIZE_MIB:-1024}
RUNS=${RUNS:-3}
mkdir -p "$DIR"
trap 'rm -f "$DIR"/zv-bench-*' EXIT
[ -x "$EXE" ] || { echo "build $EXE first (cmake --build build/win64 --target wipeengine_throughput)"; exit 1; }
wine_start || true

winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

dd_seconds() {
  sync
  local s e
  s=$(now)
  dd if=/dev/zero of="$DIR/zv-bench-dd" bs=1M count="$SIZE_MIB" conv=fsync status=none
  e=$(now)
  rm -f "$DIR/zv-bench-dd"
  elapsed "$s" "$e"
}

shred_seconds() {
  dd if=/dev/zero of="$DIR/zv-bench-shred" bs=1M count="$SIZE_MIB" conv=fsync status=none
  sync
  local s e
  s=$(now)
  shred -n 1 "$DIR/zv-bench-shred"
  e=$(now)
  rm -f "$DIR/zv-bench-shred"
  elapsed "$s" "$e"
}

# The engine's own job on a file it first writes with zeros; prints its output line.
engine() {
  sync
  "$WINE" "$EXE" "$(winpath "$DIR/zv-bench-engine")" "$1" "$2" "$3" </dev/null
}

declare -a dd shred pass one three
for ((i = 0; i < RUNS; i++)); do
  dd+=("$(dd_seconds)")
  shred+=("$(shred_seconds)")
  line=$(engine "$SIZE_MIB" 4 1)
  pass+=("$(printf '%s' "$line" | field pass_seconds)")
  one+=("$(printf '%s' "$line" | field ' seconds')")
  three+=("$(engine "$SIZE_MIB" 4 3 | field ' seconds')")
done
small=$(engine 4 4 1)
large=$(engine 4096 4 1)
generator=$("$WINE" "$EXE" --generator </dev/null | field generator_gbps)

t_dd=$(median "${dd[@]}")
t_shred=$(median "${shred[@]}")
t_pass=$(median "${pass[@]}")
t_one=$(median "${one[@]}")
t_three=$(median "${three[@]}")
ws_small=$(printf '%s' "$small" | field peak_ws_kib)
ws_large=$(printf '%s' "$large" | field peak_ws_kib)

echo "file system: $(df -T "$DIR" | awk 'NR == 2 { print $1, $2 }'), $SIZE_MIB MiB, median of $RUNS runs"
echo "runs (s): dd ${dd[*]} | shred ${shred[*]} | engine pass ${pass[*]} | job of 1 pass ${one[*]} | job of 3 passes ${three[*]}"
awk -v mib="$SIZE_MIB" -v dd="$t_dd" -v sh="$t_shred" -v pass="$t_pass" -v one="$t_one" -v three="$t_three" 'BEGIN {
  mb = mib * 1048576 / 1e6
  printf "dd if=/dev/zero bs=1M conv=fsync    : %7.1f MB/s\n", mb / dd
  printf "shred -n 1                          : %7.1f MB/s\n", mb / sh
  printf "engine, one random pass (flushed)   : %7.1f MB/s\n", mb / pass
  printf "engine, job of 1 pass (+truncate, delete): %7.1f MB/s\n", mb / one
  printf "engine, job of 3 passes             : %7.1f MB/s per pass\n", 3 * mb / three
  printf "engine pass / dd                    : %5.2f  (goal >= 0.90)\n", dd / pass
  printf "engine job of 1 pass / dd           : %5.2f\n", dd / one
  printf "engine job of 1 pass / shred -n 1   : %5.2f  (goal >= 1.00)\n", sh / one
  printf "job of 3 passes / job of 1 pass     : %5.2f  (goal <= 3.30)\n", three / one
}'
echo "peak working set: 4 MiB file ${ws_small} KiB, 4 GiB file ${ws_large} KiB (ratio $(awk -v a="$ws_large" -v b="$ws_small" 'BEGIN { printf "%.3f", a / b }'))"
echo "generator under Wine, one core: ${generator} GB/s (goal >= 2)"
