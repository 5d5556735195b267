#!/usr/bin/env bash
# What reading back the last pass costs: the engine's one-pass job on one file with and without the
# read-back (ZV_OPT_VERIFY), against dd writing the file in place and reading it again unbuffered
# (conv=notrunc,fsync, then iflag=direct), in paired rounds of one run. Run by hand after building
# the win64 preset (cmake --build build/win64 --target wipeengine_throughput):
#   tests/bench/wipeengine/verify.sh [folder on the file system to test]
# Goal: (dd write + dd direct read) / verified job >= 0.90, the read-back costing no more than the read.
set -euo pipefail
RUNS=${RUNS:-3}
source "$(dirname "$0")/setup.sh" bench-verify "${1:-}"

# dd: one pass written over the existing file to the device, then the file read back past the cache.
dd_seconds() {
  dd if=/dev/zero of="$DIR/zv-bench-dd" bs=1M count="$SIZE_MIB" conv=fsync status=none
  sync
  local s e
  s=$(now)
  dd if=/dev/zero of="$DIR/zv-bench-dd" bs=1M count="$SIZE_MIB" conv=notrunc,fsync status=none
  dd if="$DIR/zv-bench-dd" of=/dev/null bs=1M iflag=direct status=none
  e=$(now)
  rm -f "$DIR/zv-bench-dd"
  elapsed "$s" "$e"
}

# The engine's job of one random pass (it writes the file with zeros first, untimed); options 0 or 0x10.
engine_seconds() {
  sync
  "$WINE" "$EXE" 'W:\zv-bench-engine' "$SIZE_MIB" 4 1 "$1" </dev/null | field ' seconds'
}

declare -a dd plain verified r_dd r_plain
contenders=(dd plain verified)
for ((i = 0; i < RUNS; i++)); do
  declare -A t=()
  for ((k = 0; k < ${#contenders[@]}; k++)); do
    case ${contenders[$(((i + k) % ${#contenders[@]}))]} in
      dd) t[dd]=$(dd_seconds) ;;
      plain) t[plain]=$(engine_seconds 0) ;;
      verified) t[verified]=$(engine_seconds 0x10) ;;
    esac
  done
  dd+=("${t[dd]}") plain+=("${t[plain]}") verified+=("${t[verified]}")
  r_dd+=("$(ratio "${t[dd]}" "${t[verified]}")")
  r_plain+=("$(ratio "${t[verified]}" "${t[plain]}")")
done
echo "file system: $(df -T "$DIR" | awk 'NR == 2 { print $1, $2 }'), $SIZE_MIB MiB, $RUNS paired rounds, order rotated"
echo "runs (s): dd write+direct read ${dd[*]} | job of 1 pass ${plain[*]} | verified job of 1 pass ${verified[*]}"
echo "(dd write + dd iflag=direct read) / verified job : $(median "${r_dd[@]}")  (goal >= 0.90)"
echo "verified job / unverified job                    : $(median "${r_plain[@]}")"
