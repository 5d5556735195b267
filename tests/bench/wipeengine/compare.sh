#!/usr/bin/env bash
# Compares the engine's throughput on one file system, in one run, with dd overwriting the file in
# place (conv=notrunc,fsync; and with rm after it for the whole job) and GNU shred -n 1 -u, checks
# that 3 passes cost about 3 times one, and that the working set stays flat from a 4 MiB to a 4 GiB
# file. Run by hand after building the win64 preset:
#   tests/bench/wipeengine/compare.sh [folder on the file system to test]
set -euo pipefail
RUNS=${RUNS:-3}
source "$(dirname "$0")/setup.sh" bench-wipe "${1:-}"
zeros() { dd if=/dev/zero of="$1" bs=1M count="$SIZE_MIB" conv=fsync status=none; sync; }

# One pass over the existing file as dd writes it, in place and to the device: what the engine's pass does.
dd_seconds() {
  zeros "$DIR/zv-bench-dd"
  local s e
  s=$(now)
  dd if=/dev/zero of="$DIR/zv-bench-dd" bs=1M count="$SIZE_MIB" conv=notrunc,fsync status=none
  e=$(now)
  rm -f "$DIR/zv-bench-dd"
  elapsed "$s" "$e"
}

# The whole job done with dd: the pass, then the file removed.
dd_rm_seconds() {
  zeros "$DIR/zv-bench-ddrm"
  local s e
  s=$(now)
  dd if=/dev/zero of="$DIR/zv-bench-ddrm" bs=1M count="$SIZE_MIB" conv=notrunc,fsync status=none
  rm -f "$DIR/zv-bench-ddrm"
  e=$(now)
  elapsed "$s" "$e"
}

shred_seconds() {
  zeros "$DIR/zv-bench-shred"
  local s e
  s=$(now)
  shred -n 1 -u "$DIR/zv-bench-shred"
  e=$(now)
  elapsed "$s" "$e"
}

# The engine's own job on a file it first writes with zeros; prints its output line.
engine() {
  sync
  "$WINE" "$EXE" 'W:\zv-bench-engine' "$1" "$2" "$3" </dev/null
}

# Paired rounds: each round runs every contender once, in an order rotated every round, and the
# figures are the medians of the per-round ratios, so that neither a cache warmed by the one before
# nor a change of the machine's load in the middle favours one of them.
declare -a r_pass r_job r_shred r_three dd ddrm shred pass one three
contenders=(dd ddrm shred engine three)
for ((i = 0; i < RUNS; i++)); do
  declare -A t=()
  for ((k = 0; k < ${#contenders[@]}; k++)); do
    case ${contenders[$(((i + k) % ${#contenders[@]}))]} in
      dd) t[dd]=$(dd_seconds) ;;
      ddrm) t[ddrm]=$(dd_rm_seconds) ;;
      shred) t[shred]=$(shred_seconds) ;;
      engine)
        line=$(engine "$SIZE_MIB" 4 1)
        t[pass]=$(printf '%s' "$line" | field pass_seconds)
        t[one]=$(printf '%s' "$line" | field ' seconds') ;;
      three) t[three]=$(engine "$SIZE_MIB" 4 3 | field ' seconds') ;;
    esac
  done
  dd+=("${t[dd]}") ddrm+=("${t[ddrm]}") shred+=("${t[shred]}") pass+=("${t[pass]}") one+=("${t[one]}") three+=("${t[three]}")
  r_pass+=("$(ratio "${t[dd]}" "${t[pass]}")")
  r_job+=("$(ratio "${t[ddrm]}" "${t[one]}")")
  r_shred+=("$(ratio "${t[shred]}" "${t[one]}")")
  r_three+=("$(ratio "${t[three]}" "${t[one]}")")
done
small=$(engine 4 4 1)
large=$(engine 4096 4 1)
generator=$("$WINE" "$EXE" --generator </dev/null | field generator_gbps)
ws_small=$(printf '%s' "$small" | field peak_ws_kib)
ws_large=$(printf '%s' "$large" | field peak_ws_kib)

echo "file system: $(df -T "$DIR" | awk 'NR == 2 { print $1, $2 }'), $SIZE_MIB MiB, $RUNS paired rounds, order rotated"
echo "runs (s): dd ${dd[*]} | dd+rm ${ddrm[*]} | shred -u ${shred[*]} | engine pass ${pass[*]} | job of 1 pass ${one[*]} | job of 3 passes ${three[*]}"
awk -v mib="$SIZE_MIB" -v dd="$(median "${dd[@]}")" -v sh="$(median "${shred[@]}")" -v pass="$(median "${pass[@]}")" 'BEGIN {
  mb = mib * 1048576 / 1e6
  printf "dd conv=notrunc,fsync over the file   : %7.1f MB/s (median)\n", mb / dd
  printf "shred -n 1 -u                         : %7.1f MB/s (median)\n", mb / sh
  printf "engine, one random pass (flushed)     : %7.1f MB/s (median)\n", mb / pass
}'
echo "engine pass / dd conv=notrunc,fsync     : $(median "${r_pass[@]}")  (goal >= 0.95; pass.sh measures it alone)"
echo "engine job of 1 pass / dd then rm       : $(median "${r_job[@]}")"
echo "engine job of 1 pass / shred -n 1 -u    : $(median "${r_shred[@]}")  (goal >= 1.00)"
echo "job of 3 passes / job of 1 pass         : $(median "${r_three[@]}")  (goal <= 3.30)"
echo "peak working set: 4 MiB file ${ws_small} KiB, 4 GiB file ${ws_large} KiB (ratio $(ratio "$ws_large" "$ws_small"))"
echo "generator under Wine, one core: ${generator} GB/s (goal >= 2)"
