#!/usr/bin/env bash
# What reading back the last pass costs: the engine's one-pass job on one file with and without the
# read-back (ZV_OPT_VERIFY), against dd writing the file in place and reading it again unbuffered
# (conv=notrunc,fsync, then iflag=direct), in paired rounds of one run. Run by hand after building
# the win64 preset (cmake --build build/win64 --target wipeengine_throughput):
#   tests/bench/wipeengine/verify.sh [folder on the file system to test]
# Goal: (dd write + dd direct read) / verified job >= 0.90, the read-back costing no more than the read.
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
export LC_NUMERIC=C
EXE="$BUILD/win64/tests/bench/wipeengine/wipeengine_throughput.exe"
DIR=$(realpath -m "${1:-$BUILD/bench-verify}")
SIZE_MIB=${SIZE_MIB:-1024}
RUNS=${RUNS:-3}
mkdir -p "$DIR"
trap 'rm -f "$DIR"/zv-bench-*' EXIT
[ -x "$EXE" ] || { echo "build $EXE first (cmake --build build/win64 --target wipeengine_throughput)"; exit 1; }
wine_use_work_folder "$DIR"
wine_start || log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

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
