#!/usr/bin/env bash
# The engine's random pass alone (open for wiping, the pass writer, the flush; no job around it) over
# one existing file against dd writing the same amount over an existing file in place and to the
# device (conv=notrunc,fsync), in paired rounds of one run, order rotated, median of the per-round
# ratios. Run by hand after building the win64 preset
# (cmake --build build/win64 --target wipeengine_throughput):
#   tests/bench/wipeengine/pass.sh [folder on the file system to test]
# Goal: dd / engine pass >= 0.95, the pass at the disk's speed. With strace at hand it also prints the Wine
# server's requests per chunk of the pass, from two traced runs of different sizes (the start, the open
# and the flush cancel out; the untimed zero fill before the pass writes through the file pointer and
# asks the server nothing).
set -euo pipefail
RUNS=${RUNS:-5}
source "$(dirname "$0")/setup.sh" bench-pass "${1:-}"

dd_seconds() {
  dd if=/dev/zero of="$DIR/zv-bench-dd" bs=1M count="$SIZE_MIB" conv=fsync status=none
  sync
  local s e
  s=$(now)
  dd if=/dev/zero of="$DIR/zv-bench-dd" bs=1M count="$SIZE_MIB" conv=notrunc,fsync status=none
  e=$(now)
  rm -f "$DIR/zv-bench-dd"
  elapsed "$s" "$e"
}

# The program writes the file with zeros and flushes it (untimed), then times the pass alone.
engine_seconds() {
  sync
  "$WINE" "$EXE" --pass 'W:\zv-bench-engine' "$SIZE_MIB" </dev/null | field pass_seconds
}

declare -a dd pass r
contenders=(dd engine)
for ((i = 0; i < RUNS; i++)); do
  declare -A t=()
  for ((k = 0; k < ${#contenders[@]}; k++)); do
    case ${contenders[$(((i + k) % ${#contenders[@]}))]} in
      dd) t[dd]=$(dd_seconds) ;;
      engine) t[pass]=$(engine_seconds) ;;
    esac
  done
  dd+=("${t[dd]}") pass+=("${t[pass]}")
  r+=("$(ratio "${t[dd]}" "${t[pass]}")")
done
echo "file system: $(df -T "$DIR" | awk 'NR == 2 { print $1, $2 }'), $SIZE_MIB MiB, $RUNS paired rounds, order rotated; load: $(uptime | sed 's/.*load/load/')"
echo "runs (s): dd conv=notrunc,fsync ${dd[*]} | engine pass ${pass[*]}"
echo "dd conv=notrunc,fsync / engine pass : $(median "${r[@]}")  (goal >= 0.95)"
pass_requests() { server_requests "$WINE" "$EXE" --pass 'W:\zv-bench-engine' "$1" </dev/null; }
whole=$(pass_requests "$SIZE_MIB") half=$(pass_requests $((SIZE_MIB / 2)))
if [ -n "$whole" ] && [ -n "$half" ]; then
  # The pass writes in chunks of 1.5 MiB: two per 3 MiB.
  echo "Wine server requests per chunk of the pass: $(awk -v a="$whole" -v b="$half" -v m="$SIZE_MIB" \
    'BEGIN { printf "%.2f", (a - b) / ((m - int(m / 2)) * 2 / 3) }')  ($whole for $SIZE_MIB MiB, $half for half of it)"
fi
echo "generators under Wine, one core: $("$WINE" "$EXE" --generator </dev/null)"
